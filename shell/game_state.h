#pragma once

#include <cstdint>
#include <vector>

namespace ship {

// A flag is a 16-bit boolean: true has all bits set.
using Flag = std::int16_t;
inline constexpr Flag FlagTrue = -1;
inline constexpr Flag FlagFalse = 0;

// One shot: where it is and its fixed velocity in polar form.
struct Shot {
    float X = 0;       // pixels
    float Y = 0;       // pixels
    float Speed = 0;   // pixels per frame, never negative
    float Course = 0;  // radians, 0 up, clockwise positive
};

// How far a shot moves in one frame, worked out in double from its speed and
// course the first time it moves. Its velocity never changes, so neither does
// this, and no frame needs to take a sine or cosine again. Y holds the
// vertical move already negated (y - d is exactly y + -d), so a move is one
// addition on each axis.
struct ShotStep {
    double X = 0;  // pixels per frame: speed * sin(course)
    double Y = 0;  // pixels per frame: -(speed * cos(course))
};

// Everything the game knows between two events. Owned by the game window;
// every handler and frame procedure works on it in place.
struct GameState {
    std::int32_t LastFrameTick = 0;  // ms, tick read when the last frame began
    std::int32_t LastShotTick = 0;   // ms, tick read when the last shot went off
    float Heading = 0;               // radians, where the nose points; never reduced
    float Course = 0;                // radians, where the ship travels
    float Speed = 0;                 // pixels per frame along Course
    float ShipX = 0;                 // pixels, centre of the ship
    float ShipY = 0;
    Flag Running = FlagFalse;
    Flag LeftDown = FlagFalse;    // turning anticlockwise
    Flag RightDown = FlagFalse;   // turning clockwise
    Flag ThrustDown = FlagFalse;  // up arrow held
    Flag FireDown = FlagFalse;    // Ctrl held
    std::vector<Shot> Shots;      // every shot ever fired, oldest first; only grows
    std::int16_t ShotCount = 0;
    // ShotSteps[i] is the step of Shots[i]. Derived from Shots only: it is
    // brought up to date with it at the start of every move of the shots.
    std::vector<ShotStep> ShotSteps;
};

}  // namespace ship
