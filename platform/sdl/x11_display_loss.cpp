#include "platform/sdl/x11_display_loss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The display went away under the game.
constexpr int DisplayLostStatus = 1;

// Called by the X library from whichever call found the connection broken,
// possibly deep inside the window backend; the process must not go back
// there, and nothing held on the server can be cleaned up any more, so it
// ends here without running exit handlers.
int OnConnectionLost(Display* display) {
    std::fprintf(stderr, "ship: lost the connection to the display server %s\n",
                 XDisplayString(display));
    std::_Exit(DisplayLostStatus);
}

}  // namespace

void ExitOnX11DisplayLoss() {
    XSetIOErrorHandler(OnConnectionLost);
}

}  // namespace platform
