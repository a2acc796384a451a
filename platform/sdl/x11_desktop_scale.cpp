#include "platform/sdl/x11_desktop_scale.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// The pixels per inch a desktop takes as 100%.
constexpr double StandardDpi = 96.0;

}  // namespace

std::optional<double> X11DesktopFactor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    // The screen's resources as they stood when the connection opened; a
    // screen with none loaded has no string at all.
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) {
        return std::nullopt;
    }
    std::optional<double> factor;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 &&
        value.addr != nullptr) {
        // A number, as the toolkits take it; anything else is no setting.
        const std::string text(value.addr, value.size > 0 ? value.size - 1 : 0);
        char* end = nullptr;
        const double dpi = std::strtod(text.c_str(), &end);
        if (end != text.c_str() && dpi > 0.0) {
            factor = dpi / StandardDpi;
        }
    }
    XrmDestroyDatabase(database);
    return factor;
}

}  // namespace platform
