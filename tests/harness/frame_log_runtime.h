#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "game/game_state.h"
#include "game/runtime.h"
#include "platform/forwarding_runtime.h"

namespace ship {

// A runtime that hands every call on to another one and writes a line for
// every frame, so a test outside the process sees when frames run and what
// the keyboard did between them:
//   frame N tick T at A cpu C keys K pump P circles S left L right R fire F
// N counts frames from 1; T is the frame's tick (ms); A the time since the
// first frame began (µs, steady clock); C the processor time the game's
// thread used since then (µs: a busy machine or a stopped process does not
// count); K the key events handed to the game since the frame before; P the
// longest single PumpEvents since then (µs of the thread's processor time);
// S the circles the frame drew; L R F the turn and fire flags as it began.
// The line is written, and flushed, once the frame is drawn and shown: at
// the PumpEvents after it.
class FrameLogRuntime final : public platform::ForwardingRuntime, private platform::GameWindow {
  public:
    FrameLogRuntime(platform::Runtime& inner, std::FILE* out)
        : ForwardingRuntime(inner), out_(out) {}

    // The state of the game this runtime runs, read as each frame begins.
    void Watch(const GameState& state) { state_ = &state; }

    int Run(platform::GameWindow& window) override;
    void ClearWindow() override;
    void DrawCircle(float x, float y, float radius, platform::Colour colour) override;
    void PumpEvents() override;

  private:
    struct Frame {
        std::int64_t number = 0;
        std::int32_t tick = 0;
        std::chrono::microseconds at{0};
        std::chrono::microseconds cpu{0};
        std::int64_t keys = 0;
        std::chrono::microseconds longestPump{0};
        std::int64_t circles = 0;
        Flag left = FlagFalse;
        Flag right = FlagFalse;
        Flag fire = FlagFalse;
    };

    // The game window's side: keys are counted on their way to the game.
    void Form_Load() override { game_->Form_Load(); }
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_Unload(std::int16_t& Cancel) override { game_->Form_Unload(Cancel); }

    const GameState* state_ = nullptr;
    std::FILE* out_;
    platform::GameWindow* game_ = nullptr;
    Frame frame_;  // the frame being drawn, or the last one
    bool drawn_ = false;
    std::chrono::steady_clock::time_point firstStart_;
    std::chrono::microseconds firstCpu_{0};
    std::int64_t keys_ = 0;
    std::chrono::microseconds longestPump_{0};
};

}  // namespace ship
