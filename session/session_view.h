#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "platform/software_frame.h"
#include "session/scripted_runtime.h"
#include "session/shot_positions.h"

namespace ship::replay {

// A session to watch: any of its frames drawn on demand, in any order, as
// ship-replay --png draws it (the same game on the same scripted runtime,
// its calls drawn by the same PaintFrame). Frames are numbered from 1 as
// ship-replay numbers them.
//
// Reaching a frame means playing the game up to it, and a long session with
// fire held moves tens of thousands of shots every frame. So the work comes
// in parts:
// - Open reads the script: Show can draw its first frames at once.
// - WorkOutFrames finds its frames and their times, which shots change
//   nothing of: the session played with fire never held, at the cost of
//   the ship alone.
// - Prepare plays the session on, a stretch at a time, keeping the game's
//   state on the way, spaced by what replaying between two of them costs
//   (the shots moved) rather than by a fixed number of frames; each is kept
//   compactly, its shots' positions alone (ShotPositions): their velocities
//   never change, and the latest state holds every shot's. Ready() says how
//   far it is.
// - Show draws a frame: played from the nearest state kept before it, or
//   from the frame shown last when that is nearer, so a step costs one
//   frame and a seek anywhere ready at most one spacing's replay.
class SessionView {
  public:
    // The states kept cost about this much at most, by default: past it,
    // every other one goes and the spacing doubles.
    static constexpr std::size_t DefaultKeptBudgetBytes = std::size_t{160} << 20U;
    // A frame's replay costs its shots moved, and this much again for the
    // game's own work (its loop, the ship, the script), in shots.
    static constexpr long long FrameCostInShots = 256;
    // The replay cost between two states kept, to begin with, in shots
    // moved: with no shots a state every 32 frames.
    static constexpr long long FirstSpacing = std::int64_t{1} << 13U;

    explicit SessionView(std::size_t keptBudgetBytes = DefaultKeptBudgetBytes,
                         long long firstSpacing = FirstSpacing);
    ~SessionView();
    SessionView(const SessionView&) = delete;
    SessionView& operator=(const SessionView&) = delete;

    // Reads a script; nothing is played yet. Returns an empty string, or
    // the parser's own line ("line L: ...") and nothing is loaded.
    std::string Open(std::string_view text);
    // Works out the frames and their times (Frames(), FrameTimes()), once;
    // Prepare does it first when it has not been done.
    void WorkOutFrames();
    [[nodiscard]] bool FramesKnown() const { return framesKnown_; }
    // Plays the session on from where the last call stopped, for about
    // `cost` (in shots moved, see FrameCostInShots; at least one frame);
    // with `drawLast`, the last frame played is drawn into Picture(). Returns
    // whether some of the session is still to prepare.
    bool Prepare(long long cost, bool drawLast = false);
    // Open, WorkOutFrames and Prepare through to the end.
    std::string Load(std::string_view text);

    // The session's frames, once they are known (0 before).
    [[nodiscard]] long long Frames() const { return static_cast<long long>(frameTimes_.size()); }
    // The frames prepared so far, from 1: Show reaches any of them quickly.
    [[nodiscard]] long long Ready() const { return frontier_.frame; }
    // The session's clock at frame `frame` (1 to Frames()), in ms after the
    // first frame; FrameTimes() holds them all, frame 1 first.
    [[nodiscard]] double FrameTime(long long frame) const;
    [[nodiscard]] const std::vector<double>& FrameTimes() const { return frameTimes_; }
    // The largest window among frames `first` to `last` (1 to Frames(),
    // both included), width and height each the largest of its own, once
    // the frames are known: a clip's canvas, found without playing them.
    struct WindowSize {
        int width = 0;
        int height = 0;
        bool operator==(const WindowSize&) const = default;
    };
    [[nodiscard]] WindowSize LargestWindow(long long first, long long last) const;
    // Draws frame `frame` (1 to Frames()) into Picture(), in a canvas's
    // pixel layout. A frame of a window with no area leaves the picture
    // without pixels. A frame past Ready() is played from the last frame
    // prepared, however long that takes. Before the frames are known, a
    // frame past the session's end leaves the picture without pixels.
    void Show(long long frame);
    [[nodiscard]] const platform::SoftwareFrame& Picture() const { return picture_; }

    // How far apart the states kept are now, in shots moved, and how much
    // memory they take (their blocks take up to a sixteenth more; for the
    // tests and the benchmark).
    [[nodiscard]] long long Spacing() const { return spacing_; }
    [[nodiscard]] std::size_t KeptBytes() const { return keptBytes_; }

  private:
    // The whole game at one moment: where the frame shown last left it.
    struct Moment {
        long long frame = 0;  // the frame shown last at that moment
        platform::ScriptedRuntime::Place place;
        GameState state;
    };
    // A moment kept compactly: the state without its shots, and where its
    // shots' positions are kept.
    struct Kept {
        long long frame = 0;
        platform::ScriptedRuntime::Place place;
        GameState state;  // its shot list empty
        ShotPositions::Place shots;
    };
    // What happens after a frame is shown: the next frame is played, or
    // played and drawn (and then the play stops), or the play stops here.
    enum class Next { Play, Draw, Stop };
    using OnFrame = std::function<Next(long long frame, const GameState& state)>;

    // Plays `runtime` from `from` (the session's start when null), drawing
    // the first frame when `drawFirst`; hands each frame shown to `onFrame`
    // and stops as it says, or at the end of the session. The moment it
    // stopped at goes into `stop` (when not null).
    void Play(platform::ScriptedRuntime& runtime, const Moment* from, bool drawFirst,
              const OnFrame& onFrame, Moment* stop);
    void Keep(long long frame, const platform::ScriptedRuntime::Place& place,
              const GameState& state);
    // What a kept state takes of the budget.
    static std::size_t Bytes(const Kept& kept);
    // Drops every other state kept until they fit the budget.
    void Thin();
    // The moment a kept state stands for, its shots taken from the frontier.
    Moment Restore(const Kept& kept) const;

    std::size_t keptBudget_;
    long long firstSpacing_;
    std::int32_t startTick_ = 0;
    std::unique_ptr<platform::ScriptedRuntime> runtime_;
    std::vector<double> frameTimes_;
    // The window's size from each frame on where it changed, frame 1's
    // first: what WorkOutFrames saw.
    struct Resized {
        long long frame;
        WindowSize size;
    };
    std::vector<Resized> sizes_;
    bool framesKnown_ = false;
    std::vector<Kept> kept_;
    ShotPositions positions_;
    std::size_t keptBytes_ = 0;
    long long spacing_;
    long long sinceKept_ = 0;  // the cost played since the last state kept
    // How far Prepare has played: the frame and the game's whole state.
    Moment frontier_;
    // The state at the frame shown last, to step on from.
    Moment cursor_;
    platform::SoftwareFrame picture_{platform::CanvasLayout};
};

}  // namespace ship::replay
