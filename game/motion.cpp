#include "game/motion.h"

#include <cmath>

#include "game/trig.h"

namespace ship {

namespace {
// Stands in for pi where a downward velocity's arctangent is turned round.
constexpr double PiApprox = 3.14159;
}  // namespace

void ComposeCourse(float speed, float course, float heading, double gain, float& newSpeed,
                   float& newCourse) {
    const double s = speed;
    const double c = course;
    const double h = heading;
    // The components are stored values: rounded to float before their next use.
    const auto vx = static_cast<float>(s * Sin(c) + Sin(h) * gain);
    const auto vy = static_cast<float>(s * Cos(c) + Cos(h) * gain);
    const double dvx = vx;
    const double dvy = vy;
    newSpeed = static_cast<float>(std::sqrt(dvx * dvx + dvy * dvy));
    if (vy > 0) {
        newCourse = static_cast<float>(Atan(dvx / dvy));
    }
    if (vy < 0) {
        newCourse = static_cast<float>(Atan(dvx / dvy) + PiApprox);
    }
}

void AdvancePosition(float& x, float& y, float speed, float course) {
    const double s = speed;
    const double c = course;
    x = static_cast<float>(s * Sin(c) + static_cast<double>(x));
    y = static_cast<float>(static_cast<double>(y) - s * Cos(c));
}

void WrapToWindow(float& x, float& y, float clientWidth, float clientHeight) {
    // Four tests in this order, each seeing the ones before; the overshoot is
    // not carried across.
    if (x > clientWidth) {
        x = 0;
    }
    if (y > clientHeight) {
        y = 0;
    }
    if (x < 0) {
        x = clientWidth;
    }
    if (y < 0) {
        y = clientHeight;
    }
}

}  // namespace ship
