#include "session/session_view.h"

#include <algorithm>
#include <utility>

#include "game/frm_ship.h"
#include "game/tick.h"
#include "platform/forwarding_runtime.h"
#include "session/draw_calls.h"
#include "session/replay_script.h"

namespace ship::replay {

// In front of the scripted runtime while a stretch of the session plays: it
// gives the game back the state it had at the place the script resumes
// from.
class SessionView::Player final : public platform::ForwardingRuntime {
  public:
    Player(platform::ScriptedRuntime& runtime, const GameState* resume)
        : ForwardingRuntime(runtime), resume_(resume) {}

    void Attach(frmShip& window) { window_ = &window; }

    // The game has just set up its start; at a resumed place it is where
    // it was then instead, with its loop about to look at the clock, as it
    // was when that place was kept.
    void ShowGameWindow() override {
        inner_.ShowGameWindow();
        if (resume_ != nullptr && window_ != nullptr) {
            window_->State() = *resume_;
        }
    }

  private:
    const GameState* resume_;
    frmShip* window_ = nullptr;
};

SessionView::SessionView(std::size_t snapshotBudgetBytes) : snapshotBudget_(snapshotBudgetBytes) {}
SessionView::~SessionView() = default;

std::string SessionView::Load(std::string_view text) {
    runtime_.reset();
    frameTimes_.clear();
    snapshots_.clear();
    snapshotBytes_ = 0;
    spacing_ = FirstSpacing;
    haveCursor_ = false;
    cursor_ = {};
    picture_.Drop();

    platform::ParsedScript parsed = platform::ParseScript(text);
    if (parsed.error) {
        return parsed.error->Text();
    }
    startTick_ = parsed.script.startTick;
    runtime_ =
        std::make_unique<platform::ScriptedRuntime>(startTick_, std::move(parsed.script.commands));
    Play(nullptr, -1, 0, true);
    return {};
}

double SessionView::FrameTime(long long frame) const {
    if (frameTimes_.empty()) {
        return 0;
    }
    const long long at = std::clamp(frame, 1LL, Frames());
    return frameTimes_[static_cast<std::size_t>(at - 1)];
}

void SessionView::Show(long long frame) {
    if (Frames() == 0) {
        return;
    }
    frame = std::clamp(frame, 1LL, Frames());
    // The last state kept before the frame, so that the frame itself is
    // played and drawn; the frame shown last when it is nearer.
    const auto after = std::lower_bound(
        snapshots_.begin(), snapshots_.end(), frame,
        [](const Snapshot& snapshot, long long wanted) { return snapshot.frame < wanted; });
    const Snapshot* from = after == snapshots_.begin() ? nullptr : &*(after - 1);
    if (haveCursor_ && cursor_.frame < frame && (from == nullptr || cursor_.frame > from->frame)) {
        from = &cursor_;
    }
    Play(from, frame, frame, false);
}

void SessionView::Play(const Snapshot* from, long long last, long long draw, bool preparing) {
    platform::ScriptedRuntime& runtime = *runtime_;
    runtime.PlayFrom(from != nullptr ? from->place
                                     : platform::ScriptedRuntime::Place{
                                           0, startTick_, platform::StartClientWidth,
                                           platform::StartClientHeight});
    long long shown = from != nullptr ? from->frame : 0;
    Player player(runtime, from != nullptr ? &from->state : nullptr);
    frmShip window(player);
    player.Attach(window);
    // Only the frame to draw keeps its calls: the others cost no more than
    // the game's own work.
    runtime.SetKeepDrawing(shown + 1 == draw);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        ++shown;
        if (shown == draw) {
            // At the size the frame was drawn at, as ship-replay --png draws it.
            platform::PaintFrame(picture_, static_cast<int>(runtime.ClientWidth()),
                                 static_cast<int>(runtime.ClientHeight()), drawing);
        }
        runtime.SetKeepDrawing(shown + 1 == draw);
        if (preparing) {
            Note(shown, window.State());
        }
        if (shown == last) {
            cursor_ = {shown, runtime.Where(), window.State()};
            haveCursor_ = true;
            // The rest of the session is for another call.
            window.State().Running = FlagFalse;
        }
    });
    runtime.Run(window);
    runtime.SetFrameShown(nullptr);
    runtime.SetKeepDrawing(false);
}

void SessionView::Note(long long frame, const GameState& state) {
    const double time =
        frameTimes_.empty()
            ? 0.0
            : frameTimes_.back() + platform::TickElapsed(state.LastFrameTick, lastFrameTick_);
    frameTimes_.push_back(time);
    lastFrameTick_ = state.LastFrameTick;
    if (frame % spacing_ == 0) {
        Keep({frame, runtime_->Where(), state});
    }
}

namespace {

std::size_t Cost(const GameState& state) {
    return sizeof(GameState) + state.Shots.size() * (sizeof(Shot) + sizeof(ShotStep));
}

}  // namespace

void SessionView::Keep(const Snapshot& snapshot) {
    snapshots_.push_back(snapshot);
    snapshotBytes_ += Cost(snapshot.state);
    // Over the budget, every other state goes and the spacing doubles; the
    // states kept stay evenly spread over the session so far.
    while (snapshotBytes_ > snapshotBudget_ && snapshots_.size() > 1) {
        spacing_ *= 2;
        std::erase_if(snapshots_,
                      [this](const Snapshot& kept) { return kept.frame % spacing_ != 0; });
        snapshotBytes_ = 0;
        for (const Snapshot& kept : snapshots_) {
            snapshotBytes_ += Cost(kept.state);
        }
    }
}

}  // namespace ship::replay
