// ship-x-input: plays the user's side of the X display for the window-system
// tests, through the XTEST extension, as real key presses would arrive.
//   ship-x-input WINDOW flood PAIRS   PAIRS presses and releases in one burst
//   ship-x-input WINDOW down KEYSYM   one press (e.g. Right)
//   ship-x-input WINDOW up KEYSYM     one release
//   ship-x-input WINDOW close         asks the window to close, as a title bar's
//                                     close button does
// WINDOW is the X window id, decimal or 0x hex. The keyboard focus is put on
// the window first. Returns once the server has handled every request.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: ship-x-input WINDOW (flood PAIRS | down KEYSYM | up KEYSYM | close)\n");
    return 2;
}

void Key(Display* display, const char* keysymName, bool press) {
    const KeySym sym = XStringToKeysym(keysymName);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) {
        std::fprintf(stderr, "ship-x-input: no key for '%s'\n", keysymName);
        std::exit(2);
    }
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
}

// Presses and releases that leave every key up. Neighbouring events are of
// different keys, so no release-and-press pair can pass for key repeat.
void Flood(Display* display, long pairs) {
    const char* const keys[] = {"a", "Left", "Control_L", "s", "Right", "Down"};
    constexpr long KeyKinds = sizeof keys / sizeof keys[0];
    for (long i = 0; i < pairs; ++i) {
        Key(display, keys[i % KeyKinds], true);
        Key(display, keys[i % KeyKinds], false);
    }
}

void Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const std::string action = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ship-x-input: cannot open the display\n");
        return 1;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
        std::fprintf(stderr, "ship-x-input: the display has no XTEST extension\n");
        return 1;
    }
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    if (action == "flood" && argc == 4) {
        Flood(display, std::strtol(argv[3], nullptr, 10));
    } else if ((action == "down" || action == "up") && argc == 4) {
        Key(display, argv[3], action == "down");
    } else if (action == "close" && argc == 3) {
        Close(display, window);
    } else {
        return Usage();
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
