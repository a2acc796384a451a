// The three motion rules on their own.
#include <gtest/gtest.h>

#include <cmath>

#include "game/motion.h"

namespace ship {

namespace {

struct ComposeCase {
    const char* name;
    float speed, course, heading;
    double gain;
    float newSpeed, newCourse;
};

TEST(Motion, ComposeCourseAddsAPushAlongTheHeading) {
    const auto sqrt13 = static_cast<float>(std::sqrt(13.0));
    const auto atan23 = static_cast<float>(std::atan(2.0 / 3.0));
    const ComposeCase cases[] = {
        {"muzzle speed from rest", 0, 0, 0, 3.0, 3, 0},
        {"thrust from rest", 0, 0, 0, 0.1, 0.1F, 0},
        // Moving right at 2 with the nose up: the velocity (2, 3).
        {"across a sideways drift", 2, static_cast<float>(M_PI / 2), 0, 3.0, sqrt13, atan23},
    };
    for (const ComposeCase& c : cases) {
        float speed = -1;
        float course = -1;
        ComposeCourse(c.speed, c.course, c.heading, c.gain, speed, course);
        EXPECT_EQ(speed, c.newSpeed) << c.name;
        EXPECT_EQ(course, c.newCourse) << c.name;
    }
    EXPECT_NEAR(atan23, 0.5880, 1e-4);

    // Pushing left while moving up gives a course left of up, never reduced
    // into a positive range.
    float speed = 0;
    float course = 0;
    ComposeCourse(1, 0, static_cast<float>(-M_PI / 2), 1.0, speed, course);
    EXPECT_NEAR(course, -M_PI / 4, 1e-6);
    EXPECT_NEAR(speed, std::sqrt(2.0), 1e-6);
}

TEST(Motion, ComposeCourseTurnsADownwardVelocityRoundByTheApproximatePi) {
    float speed = 0;
    float course = 0;
    const auto noseDown = static_cast<float>(3.14159);
    ComposeCourse(0, 0, noseDown, 3.0, speed, course);
    // vx is a hair above 0 and vy = -3: arctan gives ~0, plus 3.14159.
    const auto vx = static_cast<float>(std::sin(static_cast<double>(noseDown)) * 3.0);
    const auto vy = static_cast<float>(std::cos(static_cast<double>(noseDown)) * 3.0);
    EXPECT_EQ(course, static_cast<float>(std::atan(static_cast<double>(vx) / vy) + 3.14159));
    EXPECT_NEAR(course, 3.14159, 1e-5);
    EXPECT_EQ(speed, 3.0F);
}

TEST(Motion, ComposeCourseKeepsTheCourseWhenTheVerticalPartCancelsExactly) {
    // Angles this small have a cosine of exactly 1, so a push straight back
    // at the same speed cancels the vertical part to the last bit.
    const float course = 1e-9F;
    const float heading = 5e-9F;
    float speed = 0;
    float newCourse = course;
    ComposeCourse(3, course, heading, -3.0, speed, newCourse);
    const double vx =
        3.0 * std::sin(static_cast<double>(course)) - 3.0 * std::sin(static_cast<double>(heading));
    EXPECT_EQ(speed, std::fabs(static_cast<float>(vx)));
    EXPECT_GT(speed, 0.0F);
    EXPECT_EQ(newCourse, course);
}

TEST(Motion, AdvancePositionMovesOneFrameAlongTheCourse) {
    float x = 200;
    float y = 200;
    AdvancePosition(x, y, 3, 0);
    EXPECT_EQ(x, 200.0F);
    EXPECT_EQ(y, 197.0F);  // course 0 is up the screen

    x = 200;
    y = 200;
    AdvancePosition(x, y, 2, static_cast<float>(M_PI / 2));
    EXPECT_EQ(x, 202.0F);
    EXPECT_NEAR(y, 200.0F, 1e-5);
}

struct WrapCase {
    float width, height;
    float x, y;
    float wrappedX, wrappedY;
};

TEST(Motion, WrapToWindowPutsAnEscapedPointOnTheOppositeEdge) {
    const WrapCase cases[] = {
        {413, 380, 413.5F, 100, 0, 100},   // just past the right edge
        {413, 380, 413, 100, 413, 100},    // on the edge stays
        {413, 380, -0.5F, 100, 413, 100},  // past the left edge
        {413, 380, 0, 0, 0, 0},            // the corner stays
        {413, 380, 100, 380.5F, 100, 0},   // past the bottom
        {413, 380, 100, -7, 100, 380},     // past the top, overshoot dropped
        {413, 380, 900, 900, 0, 0},        // past right and bottom
        {413, 380, -5, -5, 413, 380},      // past left and top
        {0, 0, 5, 5, 0, 0},                // a 0 x 0 area takes every point
        {0, 0, -1, -1, 0, 0},
        {100, 80, 300, 50, 0, 50},  // after the window shrank
    };
    for (const WrapCase& c : cases) {
        float x = c.x;
        float y = c.y;
        WrapToWindow(x, y, c.width, c.height);
        EXPECT_EQ(x, c.wrappedX) << c.x << "," << c.y << " in " << c.width << "x" << c.height;
        EXPECT_EQ(y, c.wrappedY) << c.x << "," << c.y << " in " << c.width << "x" << c.height;
    }
}

}  // namespace

}  // namespace ship
