#include "sim/shots.h"

#include "platform/tick.h"
#include "sim/motion.h"

namespace {
// The shot's speed relative to the ship, along the nose, pixels per frame.
constexpr double MuzzleSpeed = 3.0;

void Fire(GameState& state, platform::Runtime& runtime) {
    state.LastShotTick = runtime.GetTickCount();
    // A new shot starts all zero: where its vertical speed comes out exactly
    // zero it keeps course 0.
    Shot& shot = state.Shots.emplace_back();
    state.ShotCount = static_cast<std::int16_t>(state.ShotCount + 1);
    shot.X = state.ShipX;
    shot.Y = state.ShipY;
    ComposeCourse(state.Speed, state.Course, state.Heading, MuzzleSpeed, shot.Speed, shot.Course);
}
}  // namespace

void FireAndMoveShots(GameState& state, platform::Runtime& runtime) {
    const std::int32_t now = runtime.GetTickCount();
    if (platform::TickDue(now, state.LastShotTick, FireIntervalMs) && state.FireDown != False &&
        state.ShotCount < MaxShots) {
        Fire(state, runtime);
    }
    const float width = runtime.ClientWidth();
    const float height = runtime.ClientHeight();
    for (Shot& shot : state.Shots) {
        AdvancePosition(shot.X, shot.Y, shot.Speed, shot.Course);
        WrapToWindow(shot.X, shot.Y, width, height);
    }
}
