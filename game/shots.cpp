#include "game/shots.h"

#include <cstddef>

#include "game/motion.h"
#include "game/tick.h"
#include "game/trig.h"

namespace ship {

namespace {
// The shot's speed relative to the ship, along the nose, pixels per frame.
constexpr double MuzzleSpeed = 3.0;

void Fire(GameState& state, platform::Runtime& runtime) {
    state.LastShotTick = runtime.GetTickCount();
    // A new shot starts all zero: where its vertical speed comes out exactly
    // zero it keeps course 0.
    Shot shot;
    shot.X = state.ShipX;
    shot.Y = state.ShipY;
    ComposeCourse(state.Speed, state.Course, state.Heading, MuzzleSpeed, shot.Speed, shot.Course);
    state.Shots.push_back(shot);
    state.ShotCount = static_cast<std::int16_t>(state.ShotCount + 1);
}

// The products AdvancePosition forms, from the same stored speed and course.
ShotStep StepOf(const Shot& shot) {
    const double s = shot.Speed;
    const double c = shot.Course;
    return {s * Sin(c), -(s * Cos(c))};
}

// AdvancePosition and WrapToWindow for every shot, with the step taken from
// the cache. On each axis: one double addition rounded to float, then the
// same edge tests in the same order (each axis sees only its own two).
// Written as one small loop over the two axes with selects, the compiler
// keeps a shot's x and y side by side in one register and has no branches.
// Kept out of line: folded into its caller, the loop loses that shape and
// takes half as long again.
[[gnu::noinline]] void MoveShots(Shot* shots, const ShotStep* steps, std::size_t count, float width,
                                 float height) {
    const float limit[2] = {width, height};
    for (std::size_t i = 0; i < count; ++i) {
        const double step[2] = {steps[i].X, steps[i].Y};
        float at[2] = {shots[i].X, shots[i].Y};
        for (std::size_t axis = 0; axis < 2; ++axis) {
            auto v = static_cast<float>(step[axis] + static_cast<double>(at[axis]));
            v = v > limit[axis] ? 0.0F : v;
            at[axis] = v < 0.0F ? limit[axis] : v;
        }
        shots[i].X = at[0];
        shots[i].Y = at[1];
    }
}
}  // namespace

void FireAndMoveShots(GameState& state, platform::Runtime& runtime) {
    const std::int32_t now = runtime.GetTickCount();
    if (platform::TickDue(now, state.LastShotTick, FireIntervalMs) && state.FireDown != FlagFalse &&
        state.ShotCount < MaxShots) {
        Fire(state, runtime);
    }
    // Each shot moves by its step. Shots that have none yet get it first: the
    // one fired this frame, or shots a tool put in the list.
    const float width = runtime.ClientWidth();
    const float height = runtime.ClientHeight();
    state.Shots.MovePositions(
        StepOf, [width, height](Shot* shots, const ShotStep* steps, std::size_t count) {
            MoveShots(shots, steps, count, width, height);
        });
}

}  // namespace ship
