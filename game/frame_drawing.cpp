#include "game/frame_drawing.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/trig.h"

namespace ship {

namespace {
// Distance of each corner from the ship's centre, pixels.
constexpr double ShipRadius = 10.0;
// The other two corners lie 120 and 240 degrees clockwise from the nose,
// figured with 3.14159 for pi.
constexpr double SecondCornerOffset = 6.28318 / 3;
constexpr double ThirdCornerOffset = 12.56636 / 3;
using platform::Red;
using platform::White;
constexpr float ShotRadius = 1.0F;

// Corners are whole 16-bit pixel coordinates, rounded half to even. A centre
// on the far edge of a client area over 32757 pixels could push a corner out
// of that range; it is held at the nearest 16-bit value rather than wrapping.
float CornerCoordinate(double v) {
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    const double rounded = std::nearbyint(v);
    if (!(rounded >= lo)) {
        return static_cast<float>(lo);
    }
    if (rounded > hi) {
        return static_cast<float>(hi);
    }
    return static_cast<float>(static_cast<std::int16_t>(rounded));
}

struct Corner {
    float X;
    float Y;
};

Corner CornerAt(double angle, const GameState& state) {
    return {CornerCoordinate(Sin(angle) * ShipRadius + static_cast<double>(state.ShipX)),
            CornerCoordinate(static_cast<double>(state.ShipY) - Cos(angle) * ShipRadius)};
}
}  // namespace

void DrawShip(const GameState& state, platform::Runtime& runtime) {
    const double heading = state.Heading;
    const Corner nose = CornerAt(heading, state);
    const Corner second = CornerAt(SecondCornerOffset + heading, state);
    const Corner third = CornerAt(ThirdCornerOffset + heading, state);
    runtime.DrawLine(nose.X, nose.Y, second.X, second.Y, Red);
    runtime.DrawLine(second.X, second.Y, third.X, third.Y, White);
    runtime.DrawLine(third.X, third.Y, nose.X, nose.Y, Red);
}

void DrawShots(const GameState& state, platform::Runtime& runtime) {
    for (const Shot& shot : state.Shots) {
        runtime.DrawCircle(shot.X, shot.Y, ShotRadius, White);
    }
}

}  // namespace ship
