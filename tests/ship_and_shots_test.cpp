// The ship's flight and the shots, played through the whole game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/replay_fixture.h"

namespace ship {

namespace {

std::string Frames(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += "wait 25\n";
    }
    return out;
}

// 15 degrees, figured with 3.14159 for pi.
const auto OneTurn = static_cast<float>(47.12385 / 180);

TEST(Ship, TenFramesOfThrustFromRest) {
    const Session session = Play("down 38\n" + Frames(10));
    ASSERT_EQ(session.frames.size(), 10U);
    const GameState& state = session.frames.back().state;
    EXPECT_NEAR(state.Speed, 1.0, 1e-5);
    EXPECT_EQ(state.Course, 0.0F);
    EXPECT_EQ(state.ShipX, 200.0F);
    // 0.1 + 0.2 + ... + 1.0: the push of a frame moves the ship that frame.
    EXPECT_NEAR(state.ShipY, 200 - 5.5, 1e-4);
}

TEST(Ship, OneFrameOfATurnKeyTurnsFifteenDegrees) {
    EXPECT_EQ(Play("down 39\n" + Frames(1)).last.Heading, OneTurn);
    EXPECT_EQ(Play("down 37\n" + Frames(1)).last.Heading, -OneTurn);
    // Twenty-four turns come a hair short of a full circle, since the turn
    // is figured with 3.14159 for pi, and the heading keeps growing past it:
    // it is never brought back into one turn.
    const Session session = Play("down 39\n" + Frames(25));
    ASSERT_EQ(session.frames.size(), 25U);
    const double twentyFour = session.frames[23].state.Heading;
    const double twentyFive = session.frames[24].state.Heading;
    constexpr double FullCircle = 2 * M_PI;
    constexpr double Hair = 1e-5;  // radians
    EXPECT_LT(twentyFour, FullCircle);
    EXPECT_GT(twentyFour, FullCircle - Hair);
    EXPECT_NEAR(twentyFive - twentyFour, OneTurn, 1e-6);
}

TEST(Ship, ThrustAgainstTheCourseSlowsTheShipThenReversesIt) {
    // Up to speed 1 going up, turn the nose down (12 turns), then thrust.
    const Session session = Play("down 38\n" + Frames(10) + "up 38\ndown 39\n" + Frames(12) +
                                 "up 39\ndown 38\n" + Frames(15));
    ASSERT_EQ(session.frames.size(), 37U);
    const GameState& turned = session.frames[21].state;
    EXPECT_NEAR(turned.Heading, 3.14159, 1e-5);
    for (std::size_t i = 22; i < 27; ++i) {
        const float before = session.frames[i - 1].state.Speed;
        EXPECT_NEAR(session.frames[i].state.Speed, before - 0.1, 1e-3) << "frame " << i + 1;
    }
    const GameState& reversed = session.last;
    EXPECT_NEAR(reversed.Speed, 0.5, 1e-3);
    EXPECT_NEAR(reversed.Course, 3.14159, 1e-3);
}

TEST(Ship, DriftingOffTheTopComesBackAtTheBottomEdge) {
    // Thrust to speed 1 upward, then drift: y reaches 0 after about 200
    // frames and the ship is put on the bottom edge, y = 380.
    const Session session = Play("down 38\n" + Frames(10) + "up 38\n" + Frames(200));
    bool wrapped = false;
    for (std::size_t i = 1; i < session.frames.size(); ++i) {
        const float before = session.frames[i - 1].state.ShipY;
        const float after = session.frames[i].state.ShipY;
        if (after > before) {
            EXPECT_EQ(after, 380.0F);
            EXPECT_LT(before, 1.0F);
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST(Shots, OneShotFromRestLeavesTheCentreAtMuzzleSpeed) {
    const Session session = Play("down 17\nwait 25\nup 17\n" + Frames(1));
    ASSERT_EQ(session.frames.size(), 2U);
    const GameState& first = session.frames[0].state;
    ASSERT_EQ(first.ShotCount, 1);
    ASSERT_EQ(first.Shots.size(), 1U);
    EXPECT_EQ(first.Shots[0].X, 200.0F);
    EXPECT_EQ(first.Shots[0].Y, 197.0F);
    EXPECT_EQ(first.Shots[0].Speed, 3.0F);
    EXPECT_EQ(first.Shots[0].Course, 0.0F);
    EXPECT_EQ(first.LastShotTick, 1000025);
    EXPECT_EQ(session.frames[1].state.Shots[0].Y, 194.0F);
}

TEST(Shots, AShotTakesTheShipsVelocityPlusTheMuzzleSpeed) {
    // Moving right at 2 with the nose up: the shot's velocity is (2, 3).
    const Session sideways = Play("down 17\n" + Frames(1), [](GameState& state) {
        state.Speed = 2;
        state.Course = static_cast<float>(M_PI / 2);
    });
    ASSERT_EQ(sideways.last.Shots.size(), 1U);
    const Shot& shot = sideways.last.Shots[0];
    EXPECT_EQ(shot.Speed, static_cast<float>(std::sqrt(13.0)));
    EXPECT_NEAR(shot.Course, 0.5880, 1e-4);
    // It left from where the ship was when the frame began, not where the
    // ship moved to.
    EXPECT_EQ(sideways.last.ShipX, 202.0F);
    EXPECT_NEAR(shot.X, 200 + 2, 1e-5);
    EXPECT_NEAR(shot.Y, 200 - 3, 1e-5);

    // Nose down at rest: the shot goes down the screen.
    const Session down = Play("down 39\n" + Frames(12) + "up 39\ndown 17\n" + Frames(2));
    ASSERT_EQ(down.last.Shots.size(), 1U);
    EXPECT_NEAR(down.last.Shots[0].Course, 3.14159, 1e-5);
    EXPECT_NEAR(down.last.Shots[0].Y, 206, 1e-4);
}

TEST(Shots, HeldCtrlFiresEveryTwoHundredMs) {
    // One second of held fire: shots at 25, 225, 425, 625 and 825 ms.
    const Session session = Play("down 17\n" + Frames(40));
    EXPECT_EQ(session.last.ShotCount, 5);
    EXPECT_EQ(session.last.Shots.size(), 5U);
    EXPECT_EQ(session.last.LastShotTick, 1000825);
    // The newest is last.
    EXPECT_LT(session.last.Shots[4].Y, 200.0F);
    EXPECT_GT(session.last.Shots[4].Y, session.last.Shots[3].Y);
}

TEST(Shots, ReleasingCtrlStopsAtOncePressingAgainWaitsForTheGun) {
    // Fire at 25; released; pressed again at 75, the gun is ready at 225.
    const Session session = Play("down 17\nwait 25\nup 17\nwait 25\ndown 17\n" + Frames(8));
    ASSERT_EQ(session.frames.size(), 10U);
    EXPECT_EQ(session.frames[7].state.ShotCount, 1);
    EXPECT_EQ(session.frames[8].state.ShotCount, 2);
    EXPECT_EQ(session.frames[8].state.LastShotTick, 1000225);

    const Session released = Play("down 17\nwait 25\nup 17\n" + Frames(20));
    EXPECT_EQ(released.last.ShotCount, 1);
}

TEST(Shots, AtTheLimitAFireRequestChangesNothing) {
    constexpr int Limit = 32767;
    const Session session = Play("down 17\n" + Frames(20), [](GameState& state) {
        state.Shots.assign(Limit - 1, Shot{10, 10, 1, 1});
        state.ShotCount = static_cast<std::int16_t>(Limit - 1);
    });
    EXPECT_EQ(session.last.ShotCount, Limit);
    EXPECT_EQ(session.last.Shots.size(), static_cast<std::size_t>(Limit));
    // The last shot went off on the first frame; later requests left the
    // clock of the gun alone.
    EXPECT_EQ(session.last.LastShotTick, 1000025);
    // Every shot still flies: the oldest moved twenty steps.
    EXPECT_NE(session.last.Shots[0].X, 10.0F);
    EXPECT_EQ(session.frames.size(), 20U);
    EXPECT_EQ(session.frames.back().drawing.size(), 1U + 3U + Limit);
}

}  // namespace

}  // namespace ship
