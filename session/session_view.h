#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "platform/software_frame.h"
#include "session/scripted_runtime.h"

namespace ship::replay {

// A session to watch: any of its frames drawn on demand, in any order, as
// ship-replay --png draws it (the same game on the same scripted runtime,
// its calls drawn by the same PaintFrame). Frames are numbered from 1 as
// ship-replay numbers them.
//
// Reaching a frame means playing the game up to it. Load plays the whole
// session once, without drawing, and keeps the game's state every few
// frames on the way; a frame is then played from the nearest state kept
// before it, or from the frame shown last when that is nearer, so a step
// costs one frame and a seek anywhere a few dozen.
class SessionView {
  public:
    // The states kept cost about this much at most, by default: the more
    // shots in flight, the further apart the states kept.
    static constexpr std::size_t DefaultSnapshotBudgetBytes = std::size_t{48} << 20U;
    // Frames between two states kept, to begin with.
    static constexpr long long FirstSpacing = 32;

    explicit SessionView(std::size_t snapshotBudgetBytes = DefaultSnapshotBudgetBytes);
    ~SessionView();
    SessionView(const SessionView&) = delete;
    SessionView& operator=(const SessionView&) = delete;

    // Reads a script and plays it through once. Returns an empty string, or
    // the parser's own line ("line L: ...") and nothing is loaded.
    std::string Load(std::string_view text);

    [[nodiscard]] long long Frames() const { return static_cast<long long>(frameTimes_.size()); }
    // The session's clock at frame `frame` (1 to Frames()), in ms after the
    // first frame.
    [[nodiscard]] double FrameTime(long long frame) const;
    // Draws frame `frame` (1 to Frames()) into Picture(), in a canvas's
    // pixel layout. A frame of a window with no area leaves the picture
    // without pixels.
    void Show(long long frame);
    [[nodiscard]] const platform::SoftwareFrame& Picture() const { return picture_; }

    // How far apart the states kept are now, in frames (for the tests).
    [[nodiscard]] long long Spacing() const { return spacing_; }

  private:
    struct Snapshot {
        long long frame = 0;  // the frame shown last at that moment
        platform::ScriptedRuntime::Place place;
        GameState state;
    };
    class Player;

    // Plays from `from` (the session's start when null) until frame `last`
    // has been shown (or the session ends), drawing frame `draw` on the
    // way (0: none).
    void Play(const Snapshot* from, long long last, long long draw, bool preparing);
    // While preparing: frame `frame` has been shown, the game in `state`.
    // Notes its time and keeps the state when it is one to keep.
    void Note(long long frame, const GameState& state);
    void Keep(const Snapshot& snapshot);

    std::size_t snapshotBudget_;
    std::int32_t startTick_ = 0;
    std::unique_ptr<platform::ScriptedRuntime> runtime_;
    std::vector<double> frameTimes_;
    std::int32_t lastFrameTick_ = 0;  // the tick of the frame noted last
    std::vector<Snapshot> snapshots_;
    std::size_t snapshotBytes_ = 0;
    long long spacing_ = FirstSpacing;
    // The state at the frame shown last, to step on from.
    Snapshot cursor_;
    bool haveCursor_ = false;
    platform::SoftwareFrame picture_{platform::CanvasLayout};
};

}  // namespace ship::replay
