#pragma once

#include <cstdint>
#include <vector>

// A flag is a 16-bit boolean: true has all bits set.
using Flag = std::int16_t;
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;

// One shot: where it is and its fixed velocity in polar form.
struct Shot {
    float X = 0;       // pixels
    float Y = 0;       // pixels
    float Speed = 0;   // pixels per frame, never negative
    float Course = 0;  // radians, 0 up, clockwise positive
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
    Flag Running = False;
    Flag LeftDown = False;    // turning anticlockwise
    Flag RightDown = False;   // turning clockwise
    Flag ThrustDown = False;  // up arrow held
    Flag FireDown = False;    // Ctrl held
    std::vector<Shot> Shots;  // every shot ever fired, oldest first; only grows
    std::int16_t ShotCount = 0;
};
