#include "session/session_view.h"

#include <algorithm>
#include <utility>

#include "game/constants.h"
#include "game/frm_ship.h"
#include "game/tick.h"
#include "session/draw_calls.h"
#include "session/replay_script.h"

namespace ship::replay {

namespace {

platform::ScriptedRuntime::Place StartPlace(std::int32_t startTick) {
    return {0, startTick, platform::StartClientWidth, platform::StartClientHeight};
}

long long FrameCost(const GameState& state) {
    return static_cast<long long>(state.Shots.size()) + SessionView::FrameCostInShots;
}

}  // namespace

SessionView::SessionView(std::size_t keptBudgetBytes, long long firstSpacing)
    : keptBudget_(keptBudgetBytes), firstSpacing_(firstSpacing), spacing_(firstSpacing) {}
SessionView::~SessionView() = default;

std::string SessionView::Open(std::string_view text) {
    runtime_.reset();
    frameTimes_.clear();
    sizes_.clear();
    framesKnown_ = false;
    kept_.clear();
    positions_.KeepOnly({});
    keptBytes_ = 0;
    spacing_ = firstSpacing_;
    sinceKept_ = 0;
    frontier_ = {};
    cursor_ = {};
    picture_.Drop();

    platform::ParsedScript parsed = platform::ParseScript(text);
    if (parsed.error) {
        return parsed.error->Text();
    }
    startTick_ = parsed.script.startTick;
    runtime_ =
        std::make_unique<platform::ScriptedRuntime>(startTick_, std::move(parsed.script.commands));
    return {};
}

void SessionView::WorkOutFrames() {
    if (framesKnown_ || runtime_ == nullptr) {
        return;
    }
    platform::ScriptedRuntime timeline(startTick_, platform::WithoutFire(runtime_->Commands()));
    std::int32_t lastTick = 0;
    Play(
        timeline, nullptr, false,
        [this, &lastTick, &timeline](long long frame, const GameState& state) {
            // The size the frame is drawn at, which fire does not change.
            const WindowSize size{static_cast<int>(timeline.ClientWidth()),
                                  static_cast<int>(timeline.ClientHeight())};
            if (sizes_.empty() || !(sizes_.back().size == size)) {
                sizes_.push_back({frame, size});
            }
            frameTimes_.push_back(frameTimes_.empty()
                                      ? 0.0
                                      : frameTimes_.back() +
                                            platform::TickElapsed(state.LastFrameTick, lastTick));
            lastTick = state.LastFrameTick;
            return Next::Play;
        },
        nullptr);
    framesKnown_ = true;
}

std::string SessionView::Load(std::string_view text) {
    std::string error = Open(text);
    WorkOutFrames();
    while (error.empty() && Prepare(FrameCostInShots * Frames() + 1)) {
    }
    return error;
}

bool SessionView::Prepare(long long cost, bool drawLast) {
    WorkOutFrames();
    if (runtime_ == nullptr || Ready() >= Frames()) {
        return false;
    }
    long long spent = 0;
    Play(
        *runtime_, Ready() == 0 ? nullptr : &frontier_, drawLast && Ready() + 1 == Frames(),
        [&](long long frame, const GameState& state) {
            const long long frameCost = FrameCost(state);
            spent += frameCost;
            sinceKept_ += frameCost;
            if (frame >= Frames()) {
                return Next::Stop;
            }
            if (sinceKept_ >= spacing_) {
                Keep(frame, runtime_->Where(), state);
                sinceKept_ = 0;
            }
            // The next frame costs about what this one did.
            if (frame + 1 >= Frames() || spent + frameCost >= cost) {
                return drawLast ? Next::Draw : Next::Stop;
            }
            return Next::Play;
        },
        &frontier_);
    return Ready() < Frames();
}

double SessionView::FrameTime(long long frame) const {
    if (frameTimes_.empty()) {
        return 0;
    }
    const long long at = std::clamp(frame, 1LL, Frames());
    return frameTimes_[static_cast<std::size_t>(at - 1)];
}

SessionView::WindowSize SessionView::LargestWindow(long long first, long long last) const {
    // The size in force at `first`, then every change up to `last`.
    auto at = std::upper_bound(
        sizes_.begin(), sizes_.end(), first,
        [](long long frame, const Resized& resized) { return frame < resized.frame; });
    if (at != sizes_.begin()) {
        --at;
    }
    WindowSize largest;
    for (; at != sizes_.end() && at->frame <= last; ++at) {
        largest.width = std::max(largest.width, at->size.width);
        largest.height = std::max(largest.height, at->size.height);
    }
    return largest;
}

void SessionView::Show(long long frame) {
    if (runtime_ == nullptr || (framesKnown_ && Frames() == 0)) {
        return;
    }
    frame = framesKnown_ ? std::clamp(frame, 1LL, Frames()) : std::max(frame, 1LL);
    // Left without pixels unless the frame is reached.
    picture_.Drop();
    // The latest moment before the frame, so that the frame itself is
    // played and drawn: a state kept, the frontier or the frame shown last.
    const auto after =
        std::lower_bound(kept_.begin(), kept_.end(), frame,
                         [](const Kept& kept, long long wanted) { return kept.frame < wanted; });
    const Kept* kept = after == kept_.begin() ? nullptr : &*(after - 1);
    const Moment* from = nullptr;
    for (const Moment* moment : {&frontier_, &cursor_}) {
        if (moment->frame > 0 && moment->frame < frame &&
            (from == nullptr || moment->frame > from->frame)) {
            from = moment;
        }
    }
    Moment restored;
    if (kept != nullptr && (from == nullptr || kept->frame > from->frame)) {
        restored = Restore(*kept);
        from = &restored;
    }
    const long long start = from != nullptr ? from->frame : 0;
    Moment stop;
    Play(
        *runtime_, from, start + 1 == frame,
        [frame](long long shown, const GameState& /*state*/) {
            return shown + 1 == frame ? Next::Draw : Next::Play;
        },
        &stop);
    cursor_ = std::move(stop);
}

void SessionView::Play(platform::ScriptedRuntime& runtime, const Moment* from, bool drawFirst,
                       const OnFrame& onFrame, Moment* stop) {
    runtime.PlayFrom(from != nullptr ? from->place : StartPlace(startTick_));
    long long shown = from != nullptr ? from->frame : 0;
    frmShip window(runtime);
    // The game has just set up its start; at a resumed place it is where it
    // was then instead, with its loop about to look at the clock, as it was
    // when that place was kept.
    runtime.SetWindowShown([&window, from] {
        if (from != nullptr) {
            window.State() = from->state;
        }
    });
    // Only the frame to draw keeps its calls: the others cost no more than
    // the game's own work.
    bool drawing = drawFirst;
    runtime.SetKeepDrawing(drawing);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing_calls) {
        ++shown;
        Next next = onFrame(shown, window.State());
        if (drawing) {
            // At the size the frame was drawn at, as ship-replay --png draws it.
            platform::PaintFrame(picture_, static_cast<int>(runtime.ClientWidth()),
                                 static_cast<int>(runtime.ClientHeight()), drawing_calls);
            next = Next::Stop;
        }
        drawing = next == Next::Draw;
        runtime.SetKeepDrawing(drawing);
        if (next == Next::Stop) {
            if (stop != nullptr) {
                *stop = {shown, runtime.Where(), window.State()};
            }
            // The rest of the session is for another call.
            window.State().Running = FlagFalse;
        }
    });
    runtime.Run(window);
    runtime.SetWindowShown(nullptr);
    runtime.SetFrameShown(nullptr);
    runtime.SetKeepDrawing(false);
}

std::size_t SessionView::Bytes(const Kept& kept) {
    return sizeof(Kept) + ShotPositions::Bytes(kept.shots);
}

void SessionView::Keep(long long frame, const platform::ScriptedRuntime::Place& place,
                       const GameState& state) {
    // The state but for its shots, which only need their positions.
    Kept kept{frame, place, state, positions_.Append(state.Shots)};
    kept.state.Shots = ShotList();
    keptBytes_ += Bytes(kept);
    kept_.push_back(std::move(kept));
    Thin();
}

void SessionView::Thin() {
    // Over the budget, every other state goes and the spacing doubles; the
    // states kept stay about evenly spread over the replay's cost so far.
    while (keptBytes_ > keptBudget_ && kept_.size() > 1) {
        spacing_ *= 2;
        std::vector<Kept> thinned;
        thinned.reserve(kept_.size() / 2 + 1);
        std::vector<ShotPositions::Place> places;
        places.reserve(kept_.size() / 2 + 1);
        for (std::size_t i = 1; i < kept_.size(); i += 2) {
            places.push_back(kept_[i].shots);
            thinned.push_back(std::move(kept_[i]));
        }
        positions_.KeepOnly(places);
        for (std::size_t i = 0; i < thinned.size(); ++i) {
            thinned[i].shots = places[i];
        }
        kept_ = std::move(thinned);
        keptBytes_ = 0;
        for (const Kept& kept : kept_) {
            keptBytes_ += Bytes(kept);
        }
    }
}

SessionView::Moment SessionView::Restore(const Kept& kept) const {
    Moment moment{kept.frame, kept.place, kept.state};
    // Every shot the kept state had is among the frontier's, oldest first,
    // with the same velocity: only where each one was is kept.
    moment.state.Shots = frontier_.state.Shots;
    moment.state.Shots.Rewind(kept.shots.shots, positions_.At(kept.shots));
    return moment;
}

}  // namespace ship::replay
