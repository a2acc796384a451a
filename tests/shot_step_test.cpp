// The shots' half of a frame works each shot's step out once and moves all
// shots in one tight loop. These tests hold it to the motion rules applied
// one shot at a time, bit for bit, over shots of many courses, speeds and
// places, in client areas of every shape.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/motion.h"
#include "game/runtime.h"
#include "game/shots.h"

namespace ship {

namespace {

// Pixels per frame a shot leaves the ship with, along the nose.
constexpr double MuzzleSpeed = 3.0;
// One right turn of the ship, as a 32-bit float, radians.
constexpr float TurnStep = 0.2617992F;
constexpr std::int32_t FramePeriodMs = 25;
// Held fire gives a shot on the first frame and on every eighth after it:
// 200 ms between shots at 25 ms a frame.
constexpr int FramesBetweenShots = 8;

// Answers the only questions the shots' half of a frame asks of its runtime:
// the tick and the client size. Nothing is drawn.
class FieldRuntime final : public platform::Runtime {
  public:
    int Run(platform::GameWindow& /*window*/) override { return 0; }
    void ShowGameWindow() override {}
    void ClearWindow() override {}
    void DrawLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                  platform::Colour /*colour*/) override {}
    void DrawCircle(float /*x*/, float /*y*/, float /*radius*/,
                    platform::Colour /*colour*/) override {}
    float ClientWidth() override { return width; }
    float ClientHeight() override { return height; }
    void PumpEvents() override {}
    std::int32_t GetTickCount() override { return tick; }

    float width = 413.0F;
    float height = 380.0F;
    std::int32_t tick = 1000000;
};

// The shots' half of a frame as the rules state it, on a plain list: a new
// shot from `ship` when the test says one is due, then one AdvancePosition
// and one WrapToWindow per shot, oldest first.
void PlainFireAndMove(const GameState& ship, std::vector<Shot>& shots, bool fires, float width,
                      float height) {
    if (fires) {
        Shot& shot = shots.emplace_back();
        shot.X = ship.ShipX;
        shot.Y = ship.ShipY;
        ComposeCourse(ship.Speed, ship.Course, ship.Heading, MuzzleSpeed, shot.Speed, shot.Course);
    }
    for (Shot& shot : shots) {
        AdvancePosition(shot.X, shot.Y, shot.Speed, shot.Course);
        WrapToWindow(shot.X, shot.Y, width, height);
    }
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Every shot equal to the last bit, with the first difference named.
void ExpectSameShots(const GameState& actual, const std::vector<Shot>& expected,
                     const std::string& when) {
    ASSERT_EQ(actual.Shots.size(), expected.size()) << when;
    ASSERT_EQ(static_cast<std::size_t>(actual.ShotCount), actual.Shots.size()) << when;
    for (std::size_t i = 0; i < actual.Shots.size(); ++i) {
        const Shot& a = actual.Shots[i];
        const Shot& e = expected[i];
        ASSERT_TRUE(Bits(a.X) == Bits(e.X) && Bits(a.Y) == Bits(e.Y) &&
                    Bits(a.Speed) == Bits(e.Speed) && Bits(a.Course) == Bits(e.Course))
            << when << ", shot " << i << " (speed " << e.Speed << ", course " << e.Course
            << "): got (" << a.X << ", " << a.Y << "), the rules give (" << e.X << ", " << e.Y
            << ")";
    }
}

// Speeds from nothing through the denormals to the largest a float holds,
// against courses in every quadrant, on and off the axes, small and far
// beyond one turn, at places inside, on and beyond every edge.
std::vector<Shot> ManyShots() {
    const float speeds[] = {0.0F,     1.0e-40F, 1.0e-7F, 0.1F,   1.0F,   3.0F,
                            3.60555F, 7.5F,     250.0F,  1.0e6F, 3.0e38F};
    std::vector<float> courses = {0.0F,      -0.0F,       1.0e-30F,    1.57079637F,
                                  1.570795F, 3.14159F,    3.14159274F, -3.14159F,
                                  4.71238F,  8576.76367F, 1.0e5F,      -1.0e5F};
    // From -40 to 40 at an irrational-looking stride, so no two courses share
    // a fraction of a turn.
    for (int k = 0; k < 216; ++k) {
        courses.push_back(-40.0F + static_cast<float>(k) * 0.3711F);
    }
    const float places[][2] = {
        {200.0F, 200.0F}, {0.0F, 0.0F},     {413.0F, 380.0F},     {-0.0F, -0.0F},
        {412.9F, 379.9F}, {200.5F, 17.25F}, {1.0e-45F, 1.0e-45F}, {413.00003F, 380.00003F},
        {-0.5F, 400.0F},  {32767.0F, 1.0F}, {0.25F, 32000.0F}};
    std::vector<Shot> shots;
    std::size_t place = 0;
    for (const float speed : speeds) {
        for (const float course : courses) {
            const auto& at = places[place++ % std::size(places)];
            shots.push_back({at[0], at[1], speed, course});
        }
    }
    return shots;
}

struct Field {
    float width;
    float height;
    int frames;
};

TEST(ShotStep, MovesEveryShotBitForBitAsTheRulesDo) {
    // The client area as it opens, shrunk, gone to nothing, one pixel, the
    // largest, and long and flat; held fire and a turning ship add a shot of
    // a new course every eighth frame.
    const Field fields[] = {{413, 380, 20}, {100, 80, 10},      {0, 0, 10},
                            {1, 1, 10},     {32767, 32767, 10}, {640, 20, 10}};
    GameState game;
    game.Shots = ManyShots();
    game.ShotCount = static_cast<std::int16_t>(game.Shots.size());
    game.ShipX = 200.0F;
    game.ShipY = 200.0F;
    game.Speed = 2.0F;
    game.Course = 1.5707964F;
    game.FireDown = FlagTrue;
    std::vector<Shot> rules = ManyShots();
    FieldRuntime runtime;
    int frame = 0;
    for (const Field& field : fields) {
        runtime.width = field.width;
        runtime.height = field.height;
        for (int i = 0; i < field.frames; ++i, ++frame) {
            runtime.tick += FramePeriodMs;
            PlainFireAndMove(game, rules, frame % FramesBetweenShots == 0, field.width,
                             field.height);
            FireAndMoveShots(game, runtime);
            ExpectSameShots(game, rules,
                            "frame " + std::to_string(frame) + " in " +
                                std::to_string(field.width) + " x " + std::to_string(field.height));
            game.Heading += TurnStep;
        }
    }
    // The fire kept coming: shots fired on the way moved with the rest.
    EXPECT_EQ(game.Shots.size(),
              ManyShots().size() +
                  static_cast<std::size_t>((frame + FramesBetweenShots - 1) / FramesBetweenShots));
}

TEST(ShotStep, ShotsPutInTheListFromOutsideMoveByTheirOwnVelocity) {
    // A tool may fill the list before the game starts, add to it between
    // frames, or put another list in its place: shorter, as long, or longer,
    // with other velocities. Every shot moves by its own velocity at once.
    FieldRuntime runtime;
    GameState game;
    std::vector<Shot> rules;
    const auto put = [&](std::vector<Shot> shots) {
        rules = shots;
        game.ShotCount = static_cast<std::int16_t>(shots.size());
        game.Shots = std::move(shots);
    };
    const auto frame = [&](const std::string& when) {
        // Ctrl is not held: no shot is fired.
        FireAndMoveShots(game, runtime);
        PlainFireAndMove(game, rules, false, runtime.width, runtime.height);
        ExpectSameShots(game, rules, when);
    };
    put({{10.0F, 10.0F, 3.0F, 0.0F}});
    frame("first frame");
    for (const Shot& added : {Shot{50.0F, 60.0F, 5.0F, 2.0F}, Shot{400.0F, 5.0F, 11.0F, -1.0F}}) {
        game.Shots.push_back(added);
        rules.push_back(added);
        ++game.ShotCount;
        frame("after a shot was added");
        frame("a frame later");
    }
    const struct {
        const char* what;
        std::vector<Shot> shots;
    } replacements[] = {
        {"shorter", {{300.0F, 300.0F, 0.5F, 4.0F}}},
        {"as long", {{100.0F, 100.0F, 2.0F, 1.0F}}},
        {"longer",
         {{20.0F, 30.0F, 7.0F, -2.5F}, {200.0F, 40.0F, 1.0F, 3.0F}, {5.0F, 370.0F, 9.0F, 0.5F}}},
        {"as long, all else the same but the courses",
         {{20.0F, 30.0F, 7.0F, 2.5F}, {200.0F, 40.0F, 1.0F, -3.0F}, {5.0F, 370.0F, 9.0F, 1.5F}}},
    };
    for (const auto& replacement : replacements) {
        put(replacement.shots);
        frame(std::string("after the list was replaced by one ") + replacement.what);
        frame("a frame later");
    }
    put({});
    frame("after the list was emptied");
    put(ManyShots());
    frame("after a list of many shots was put in");
}

}  // namespace

}  // namespace ship
