#pragma once

#include <SDL.h>

namespace platform {

// Leaves where the game window first appears to the window manager, as for
// any other new window. SDL on X11 gives every window a position and marks
// it as chosen by the user, so that managers which honour such a choice
// open every game at the same spot, one on top of the other. Takes effect
// when called before the window is first shown; does nothing elsewhere
// than on X11, where the window system places new windows anyway.
void LetWindowManagerPlace(SDL_Window* window);

}  // namespace platform
