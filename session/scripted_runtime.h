#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/runtime.h"
#include "session/draw_calls.h"
#include "session/replay_script.h"

namespace platform {

// The session's commands without its fire: Ctrl never goes down. Shots
// change neither the clock, nor when a frame comes, nor the ship, nor the
// window, so the session has the same frames at the same times and sizes,
// played at the cost of the ship alone: what a tool that needs only those
// plays.
[[nodiscard]] std::vector<ScriptCommand> WithoutFire(std::vector<ScriptCommand> commands);

// A runtime with no window: a clock that moves only when the script says
// wait, key and size events from the script, and drawing that is kept as a
// list of calls instead of shown. The game runs on it unchanged, so a
// script replays to the same state on every run.
class ScriptedRuntime final : public Runtime {
  public:
    // Called where a real window would show a finished frame: at the first
    // PumpEvents after the frame was drawn, while the client area is still
    // the size the frame was drawn at. Gets the frame's drawing calls (empty
    // unless SetKeepDrawing is on).
    using FrameShown = std::function<void(const std::vector<DrawCall>&)>;

    ScriptedRuntime(std::int32_t startTick, std::vector<ScriptCommand> commands);

    // Where the script stands between two passes of the game's loop: the
    // commands played, the clock and the client area. Put back at a place
    // it stood (PlayFrom, before Run), with the game's state of that moment
    // given back to the game, the runtime plays on from there exactly as it
    // did then.
    struct Place {
        std::size_t played = 0;
        std::int32_t clock = 0;
        std::int32_t width = StartClientWidth;
        std::int32_t height = StartClientHeight;
    };
    [[nodiscard]] Place Where() const { return {next_, clock_, width_, height_}; }
    void PlayFrom(const Place& place);

    void SetFrameShown(FrameShown onFrameShown) { onFrameShown_ = std::move(onFrameShown); }
    // Called where the game shows its window, its start just set up: a tool
    // that plays on from a place kept gives the game its state back here.
    using WindowShown = std::function<void()>;
    void SetWindowShown(WindowShown onWindowShown) { onWindowShown_ = std::move(onWindowShown); }
    // Whether the frames from the next clear on keep their drawing calls.
    // Off, drawing costs nothing, for a run that only wants the game's state.
    void SetKeepDrawing(bool keep) { keepDrawing_ = keep; }

    int Run(GameWindow& window) override;
    void ShowGameWindow() override {
        if (onWindowShown_) {
            onWindowShown_();
        }
    }
    void ClearWindow() override;
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void DrawCircle(float x, float y, float radius, Colour colour) override;
    float ClientWidth() override { return static_cast<float>(width_); }
    float ClientHeight() override { return static_cast<float>(height_); }
    // Shows the last frame if one was drawn, then plays the script up to and
    // including the next wait or close. At the end of the script the window
    // is closed.
    void PumpEvents() override;
    std::int32_t GetTickCount() override { return clock_; }

    [[nodiscard]] std::int32_t Clock() const { return clock_; }
    // The script's commands, as played.
    [[nodiscard]] const std::vector<ScriptCommand>& Commands() const { return commands_; }
    // The drawing calls of the frame drawn last (while SetKeepDrawing is on).
    [[nodiscard]] const std::vector<DrawCall>& Drawing() const { return drawing_; }

  private:
    void ShowFrame();
    void Unload();

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::int32_t clock_;
    std::int32_t width_ = StartClientWidth;
    std::int32_t height_ = StartClientHeight;
    GameWindow* window_ = nullptr;
    bool closed_ = false;
    bool framePending_ = false;
    bool keepDrawing_ = false;
    std::vector<DrawCall> drawing_;
    FrameShown onFrameShown_;
    WindowShown onWindowShown_;
};

}  // namespace platform
