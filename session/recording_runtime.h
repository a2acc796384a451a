#pragma once

#include <cstdint>
#include <string>

#include "game/runtime.h"
#include "platform/forwarding_runtime.h"
#include "session/replay_script.h"
#include "session/script_sinks.h"

namespace ship::record {

// A runtime in front of a real one that writes the session as a replay
// script (see ship-replay) while the game runs on it unchanged.
//
// The clock. The game looks at the tick on every pass of its loop, millions
// of times a second, but only a few looks decide anything: the loop's due
// check, the frame's fresh reading and the fire check. This runtime reads
// the real clock once a pass (a pass ends at PumpEvents) and gives that one
// reading to every look within the pass: a legitimate clock with a coarser
// grain, and one a script can state exactly, as one `wait` a pass.
//
// The script has one pass for each pass of the game in which a frame ran or
// an event came: the `wait` that brings the clock to its reading, then its
// events in the order they arrived. A pass in which nothing happened is
// left out and its time goes into the next wait: its one look at the clock
// found no frame due and changed nothing, so a replay that never makes that
// look plays on from the same state to the same next pass. Each written pass
// goes to the sink (a file, or the page's string) as it ends, in one Write:
// every frame's pass is written, so the recording is never more than a
// frame behind the game.
//
// Sizes are the ones the script says: the game sees a new client size only
// once it is written down, at the event it came with or at the end of the
// pass, never in the middle of a frame.
class RecordingRuntime final : public platform::ForwardingRuntime {
  public:
    RecordingRuntime(platform::Runtime& inner, ScriptSink& sink)
        : ForwardingRuntime(inner), sink_(sink) {}

    int Run(platform::GameWindow& window) override;
    void ShowGameWindow() override;
    void ClearWindow() override;
    float ClientWidth() override { return static_cast<float>(width_); }
    float ClientHeight() override { return static_cast<float>(height_); }
    void PumpEvents() override;
    std::int32_t GetTickCount() override;

    // Whether the game started, and so the sink holds a recording.
    [[nodiscard]] bool Started() const { return started_; }
    [[nodiscard]] long long Frames() const { return frames_; }
    // Why the recording stopped early, or empty. The game is closed then.
    [[nodiscard]] const std::string& Error() const { return error_; }
    // Appends to `text` the pass in progress as it would be written if it
    // ended now (nothing when it has nothing to say yet): the written script
    // and this together are the session up to the frame last drawn.
    void PendingPass(std::string& text) const;

  private:
    // The game's window as the real runtime sees it: each event is written
    // down, then handed on to the game.
    class Relay final : public platform::GameWindow {
      public:
        explicit Relay(RecordingRuntime& recorder) : recorder_(recorder) {}
        void Form_Load() override;
        void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
        void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override;
        void Form_Unload(std::int16_t& Cancel) override;

      private:
        RecordingRuntime& recorder_;
    };

    void Begin();
    void Event(const platform::ScriptCommand& command);
    void NoteSize();
    void EndPass();
    void WritePass();
    void PassText(std::string& text) const;

    ScriptSink& sink_;
    Relay relay_{*this};
    platform::GameWindow* game_ = nullptr;
    bool started_ = false;
    bool shown_ = false;
    bool stopped_ = false;    // the sink failed: nothing more is written
    bool closeGame_ = false;  // ... and the game is yet to be told to end
    std::string error_;
    long long frames_ = 0;

    // The clock the game sees, and the real reading it was last moved by.
    bool haveReading_ = false;  // this pass has its reading
    std::int32_t clock_ = 0;
    std::int32_t lastReal_ = 0;
    // The clock at the last pass written down: the next wait counts from it.
    std::int32_t scriptClock_ = 0;
    bool firstPass_ = true;

    // What this pass has done so far, and its lines, written at its end.
    bool passBusy_ = false;
    std::string passLines_;

    std::int32_t width_ = platform::StartClientWidth;
    std::int32_t height_ = platform::StartClientHeight;
};

}  // namespace ship::record
