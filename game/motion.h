#pragma once

namespace ship {

// The three rules by which the ship and the shots move. Values are stored as
// 32-bit floats and every step between a load and a store is done in double.

// Adds a push of `gain` pixels per frame along `heading` to the velocity
// (speed, course) and stores the result in (newSpeed, newCourse). newSpeed is
// written always; newCourse only when the vertical component is not exactly
// zero, since then no direction can be told.
void ComposeCourse(float speed, float course, float heading, double gain, float& newSpeed,
                   float& newCourse);

// Moves (x, y) by one frame along course at speed.
void AdvancePosition(float& x, float& y, float speed, float course);

// Puts a point that has left the client area exactly on the opposite edge.
void WrapToWindow(float& x, float& y, float clientWidth, float clientHeight);

}  // namespace ship
