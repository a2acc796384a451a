#include "platform/sdl/x11_window_placement.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

void LetWindowManagerPlace(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) {
        return;
    }
    // The rest of the hints (the size limits SDL keeps) stay as they are;
    // only the claim that someone chose the position goes. The manager
    // reads the hints when the window is mapped.
    long supplied = 0;
    if (XGetWMNormalHints(display, xwindow, hints, &supplied) != 0) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(display, xwindow, hints);
        XFlush(display);
    }
    XFree(hints);
}

}  // namespace platform
