#pragma once

#include <SDL.h>

#include <optional>

namespace platform {

// How much the X desktop enlarges everything for `window`'s screen, 1 at
// 96 DPI: the Xft.dpi resource that desktop settings load into the screen's
// resources (xrdb), over 96, as the desktop toolkits read it. Nothing when
// the window is not on X11 or no such resource is set.
std::optional<double> X11DesktopFactor(SDL_Window* window);

}  // namespace platform
