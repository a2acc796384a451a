// Built where there is no X library: SDL never runs on X11 there, and the
// window systems it does run on give the window's scale themselves.
#include "platform/sdl/x11_desktop_scale.h"

namespace platform {

std::optional<double> X11DesktopFactor(SDL_Window* /*window*/) {
    return std::nullopt;
}

}  // namespace platform
