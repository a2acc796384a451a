#include "game/ship_flight.h"

#include "game/motion.h"

namespace ship {

namespace {
// 15 degrees a frame, figured with 3.14159 for pi; radians.
constexpr double TurnStep = 47.12385 / 180;
// Push per frame of held thrust, pixels per frame.
constexpr double ThrustGain = 0.1;
}  // namespace

void FlyShip(GameState& state, float clientWidth, float clientHeight) {
    // The turn comes before the thrust, and both before the move, so the ship
    // moves by the velocity that includes this frame's push.
    if (state.RightDown != FlagFalse) {
        state.Heading = static_cast<float>(static_cast<double>(state.Heading) + TurnStep);
    }
    if (state.LeftDown != FlagFalse) {
        state.Heading = static_cast<float>(static_cast<double>(state.Heading) - TurnStep);
    }
    if (state.ThrustDown != FlagFalse) {
        ComposeCourse(state.Speed, state.Course, state.Heading, ThrustGain, state.Speed,
                      state.Course);
    }
    AdvancePosition(state.ShipX, state.ShipY, state.Speed, state.Course);
    WrapToWindow(state.ShipX, state.ShipY, clientWidth, clientHeight);
}

}  // namespace ship
