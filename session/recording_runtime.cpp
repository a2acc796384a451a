#include "session/recording_runtime.h"

#include <algorithm>
#include <cmath>

#include "game/tick.h"

namespace ship::record {

namespace {
using Kind = platform::ScriptCommand::Kind;

// A client size as a script can state it.
std::int32_t Pixels(float size) {
    if (!(size > 0.0F)) {  // also NaN
        return 0;
    }
    if (size >= static_cast<float>(platform::MaxSidePixels)) {
        return platform::MaxSidePixels;
    }
    return static_cast<std::int32_t>(std::lround(size));
}
}  // namespace

int RecordingRuntime::Run(platform::GameWindow& window) {
    game_ = &window;
    const int status = inner_.Run(relay_);
    game_ = nullptr;
    return status;
}

void RecordingRuntime::Relay::Form_Load() {
    recorder_.Begin();
    if (!recorder_.stopped_) {
        recorder_.game_->Form_Load();
    }
}

void RecordingRuntime::Relay::Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    recorder_.Event({Kind::KeyDown, KeyCode, 0});
    recorder_.game_->Form_KeyDown(KeyCode, Shift);
}

void RecordingRuntime::Relay::Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) {
    recorder_.Event({Kind::KeyUp, KeyCode, 0});
    recorder_.game_->Form_KeyUp(KeyCode, Shift);
}

void RecordingRuntime::Relay::Form_Unload(std::int16_t& Cancel) {
    recorder_.Event({Kind::Close, 0, 0});
    recorder_.game_->Form_Unload(Cancel);
}

// The recording starts as the game does: the sink is emptied and the first
// pass's reading becomes the script's first tick.
void RecordingRuntime::Begin() {
    const std::string error = sink_.Start();
    if (!error.empty()) {
        error_ = error;
        stopped_ = true;
        return;
    }
    started_ = true;
    clock_ = inner_.GetTickCount();
    lastReal_ = clock_;
    scriptClock_ = clock_;
    haveReading_ = true;
    passLines_.clear();
    platform::WriteStart(passLines_, clock_);
}

std::int32_t RecordingRuntime::GetTickCount() {
    if (!haveReading_) {
        // The clock never goes back: a reading before the last one (or one
        // more than 2^31 ms after it, which reads the same) counts as none.
        const std::int32_t now = inner_.GetTickCount();
        const std::int32_t step = std::max(platform::TickElapsed(now, lastReal_), 0);
        lastReal_ = now;
        // Left-out passes must not add up to more than one wait can hold:
        // then the last of them is written after all, as an empty pass
        // (replayed, it finds no frame due, just as it did here).
        const std::int32_t pending = platform::TickElapsed(clock_, scriptClock_);
        if (started_ && static_cast<std::int64_t>(pending) + step > platform::MaxWaitMs) {
            WritePass();
        }
        clock_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_) +
                                           static_cast<std::uint32_t>(step));
        haveReading_ = true;
    }
    return clock_;
}

void RecordingRuntime::ShowGameWindow() {
    inner_.ShowGameWindow();
    shown_ = true;
    NoteSize();
}

void RecordingRuntime::ClearWindow() {
    ++frames_;
    passBusy_ = true;
    inner_.ClearWindow();
}

void RecordingRuntime::PumpEvents() {
    inner_.PumpEvents();
    NoteSize();
    EndPass();
    if (closeGame_) {
        // The sink failed: end the game rather than play on unrecorded.
        closeGame_ = false;
        std::int16_t cancel = 0;
        game_->Form_Unload(cancel);
    }
}

void RecordingRuntime::Event(const platform::ScriptCommand& command) {
    // A resize that came before this event in the same pass goes first.
    NoteSize();
    passBusy_ = true;
    platform::WriteCommand(passLines_, command);
}

void RecordingRuntime::NoteSize() {
    if (!shown_) {
        return;
    }
    const std::int32_t width = Pixels(inner_.ClientWidth());
    const std::int32_t height = Pixels(inner_.ClientHeight());
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    passBusy_ = true;
    platform::WriteCommand(passLines_, {Kind::Size, width, height});
}

void RecordingRuntime::EndPass() {
    GetTickCount();  // a pass that never looked still has a reading
    haveReading_ = false;
    if (passBusy_ || firstPass_) {
        WritePass();
    }
}

// Writes the pass that just ended: the wait that brought the clock to its
// reading (the first pass has the start line instead), then its events.
void RecordingRuntime::WritePass() {
    if (stopped_ || !started_) {
        return;
    }
    std::string text;
    PassText(text);
    passLines_.clear();
    passBusy_ = false;
    firstPass_ = false;
    scriptClock_ = clock_;
    const std::string error = sink_.Write(text);
    if (!error.empty()) {
        error_ = error;
        stopped_ = true;
        closeGame_ = true;
    }
}

void RecordingRuntime::PassText(std::string& text) const {
    if (!firstPass_) {
        platform::WriteCommand(text, {Kind::Wait, platform::TickElapsed(clock_, scriptClock_), 0});
    }
    text += passLines_;
}

void RecordingRuntime::PendingPass(std::string& text) const {
    // Before its first reading a pass has nothing of its own: its time goes
    // into the next wait, as it would if the pass were left out.
    if (!stopped_ && started_ && haveReading_ && (passBusy_ || firstPass_)) {
        PassText(text);
    }
}

}  // namespace ship::record
