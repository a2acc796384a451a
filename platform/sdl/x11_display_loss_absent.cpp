// Built where there is no X library: SDL never runs on X11 there, so there
// is no X connection to lose.
#include "platform/sdl/x11_display_loss.h"

namespace platform {

void ExitOnX11DisplayLoss() {}

}  // namespace platform
