/*
 * Plays a parsed replay script into the game instead of a real window. PumpEvents is where the
 * script advances: it first hands any finished frame to the FrameShown callback, then plays key
 * and size commands until a wait moves the clock or a close is asked. ClearWindow starts a frame,
 * the draw calls fill drawing_ only while keeping is on, and framePending_ makes ShowFrame deliver
 * each frame once. Where and PlayFrom save and restore the position.
 */
#include "session/scripted_runtime.h"

#include <utility>

#include "game/constants.h"
#include "platform/close_as_player.h"

namespace platform {

// Only Ctrl's KeyDown is dropped; its KeyUp stays.
std::vector<ScriptCommand> WithoutFire(std::vector<ScriptCommand> commands) {
    std::erase_if(commands, [](const ScriptCommand& command) {
        return command.kind == ScriptCommand::Kind::KeyDown &&
               static_cast<std::int16_t>(command.first) == CtrlKey;
    });
    return commands;
}

ScriptedRuntime::ScriptedRuntime(std::int32_t startTick, std::vector<ScriptCommand> commands)
    : commands_(std::move(commands)), clock_(startTick) {}

void ScriptedRuntime::PlayFrom(const Place& place) {
    // A place past the end, say 12 played of 10 commands, becomes 10, so the next PumpEvents finds
    // nothing and closes.
    next_ = place.played < commands_.size() ? place.played : commands_.size();
    clock_ = place.clock;
    width_ = place.width;
    height_ = place.height;
    closed_ = false;
    framePending_ = false;
    drawing_.clear();
}

int ScriptedRuntime::Run(GameWindow& window) {
    window_ = &window;
    window.Form_Load();
    // A frame drawn just before the loop ended is still shown.
    ShowFrame();
    window_ = nullptr;
    return 0;
}

void ScriptedRuntime::ClearWindow() {
    // The previous frame goes out before its calls are cleared; shown afterwards, the callback
    // would get the new frame's empty list.
    ShowFrame();
    framePending_ = true;
    drawing_.clear();
    if (keepDrawing_) {
        drawing_.push_back({DrawCall::Kind::Clear, 0, 0, 0, 0, 0});
    }
}

void ScriptedRuntime::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    if (keepDrawing_) {
        drawing_.push_back({DrawCall::Kind::Line, x1, y1, x2, y2, colour});
    }
}

void ScriptedRuntime::DrawCircle(float x, float y, float radius, Colour colour) {
    if (keepDrawing_) {
        drawing_.push_back({DrawCall::Kind::Circle, x, y, radius, 0, colour});
    }
}

void ScriptedRuntime::ShowFrame() {
    if (!framePending_) {
        return;
    }
    framePending_ = false;
    if (onFrameShown_) {
        onFrameShown_(drawing_);
    }
}

void ScriptedRuntime::PumpEvents() {
    ShowFrame();
    if (window_ == nullptr || closed_) {
        return;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& command = commands_[next_++];
        switch (command.kind) {
            case ScriptCommand::Kind::KeyDown:
                window_->Form_KeyDown(static_cast<std::int16_t>(command.first), 0);
                break;
            case ScriptCommand::Kind::KeyUp:
                window_->Form_KeyUp(static_cast<std::int16_t>(command.first), 0);
                break;
            case ScriptCommand::Kind::Size:
                width_ = command.first;
                height_ = command.second;
                break;
            case ScriptCommand::Kind::Wait:
                // The system tick wraps around at 32 bits.
                clock_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_) +
                                                   static_cast<std::uint32_t>(command.first));
                // Returning leaves the rest for the next pass, so the game runs once at the new
                // clock. For example, 2147483000 plus 1000 wraps to -2147483296.
                return;
            case ScriptCommand::Kind::Close:
                Unload();
                return;
        }
    }
    // A script that has run out closes the window.
    Unload();
}

void ScriptedRuntime::Unload() {
    // With nothing left to play, a refused close could never be asked again.
    closed_ = CloseAsPlayer(*window_) || next_ >= commands_.size();
}

}  // namespace platform
