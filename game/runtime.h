#pragma once

// The seam between the game and whatever shows it.
//
// A backend implements Runtime: it opens the one game window, delivers the
// window's four events to the GameWindow's handlers, draws lines and circles
// on the client area and reads the millisecond tick. A backend that players
// run also defines MakeGameRuntime(); the program links exactly one such
// backend, so adding a backend changes no game code.
//
// What a backend may assume of the game:
//   - Everything happens on one thread. Run() calls Form_Load once and the
//     game returns from it only when the game is over; the backend delivers
//     key and unload events from inside PumpEvents and nowhere else.
//   - The game calls PumpEvents on every pass of its loop, as often as it
//     can, and never sleeps. A frame is ClearWindow, then DrawLine and
//     DrawCircle calls; the next PumpEvents is the moment to show it.
//   - Drawing and size calls come only between ShowGameWindow and the return
//     of Form_Load.
//   - A frame begins at the first pass whose GetTickCount is FramePeriodMs or
//     more after the previous frame's reading (the first after the reading
//     taken before ShowGameWindow), so a backend may let its system sleep
//     until just before then.
// What the game assumes of a backend:
//   - The window opens with the caption GameCaption and a black client area
//     of StartClientWidth x StartClientHeight pixels, placed where the window
//     system puts new windows, and it shows only once ShowGameWindow is
//     called. ClientWidth/ClientHeight give its size after any resize.
//   - KeyCode is a Windows virtual-key code (37 left, 38 up, 39 right, 17
//     Ctrl); a held key's repeats come as more key-downs, and keys held when
//     the window loses the keyboard focus get their key-ups then.
//   - GetTickCount wraps around like a 32-bit millisecond counter.
//   - A backend that cannot show the window says why on one line and Run()
//     returns non-zero without calling Form_Load: the game never runs unseen.
#include <cstdint>
#include <memory>

#include "game/constants.h"

namespace platform {

// The game window's side: the four events the runtime delivers.
class GameWindow {
  public:
    virtual void Form_Load() = 0;
    virtual void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) = 0;
    // A non-zero Cancel keeps the window open.
    virtual void Form_Unload(std::int16_t& Cancel) = 0;

  protected:
    ~GameWindow() = default;
};

class Runtime {
  public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    virtual ~Runtime() = default;

    // Program start and end: opens the (hidden) game window, delivers its load
    // event and, once Form_Load has returned, tears everything down. Returns the
    // program's exit status.
    virtual int Run(GameWindow& window) = 0;

    virtual void ShowGameWindow() = 0;
    virtual void ClearWindow() = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, Colour colour) = 0;
    virtual void DrawCircle(float x, float y, float radius, Colour colour) = 0;
    virtual float ClientWidth() = 0;
    virtual float ClientHeight() = 0;
    virtual void PumpEvents() = 0;
    // Milliseconds since the system started, as a signed 32-bit number that
    // wraps around.
    virtual std::int32_t GetTickCount() = 0;
};

// The runtime of the backend this program was linked with.
std::unique_ptr<Runtime> MakeGameRuntime();

}  // namespace platform
