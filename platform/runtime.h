#pragma once

#include <cstdint>

// The narrow seam between the game and whatever shows it. The game calls the
// operations of Runtime and nothing else; the runtime calls back into the
// GameWindow's handlers on the one thread, during start-up and from inside
// PumpEvents only. Swapping the SDL backend for the scripted one changes no
// game code.
namespace platform {

// 0x00BBGGRR: red is 0x0000FF, white 0xFFFFFF.
using Colour = std::uint32_t;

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

}  // namespace platform
