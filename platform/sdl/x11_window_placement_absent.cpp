// Built where there is no X library: SDL never runs on X11 there, and the
// window systems it does run on place new windows themselves.
#include "platform/sdl/x11_window_placement.h"

namespace platform {

void LetWindowManagerPlace(SDL_Window* /*window*/) {}

}  // namespace platform
