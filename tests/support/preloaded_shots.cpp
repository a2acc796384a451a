#include "tests/support/preloaded_shots.h"

#include <cstdint>
#include <random>
#include <utility>

#include "platform/runtime.h"

namespace ship {

namespace {
// Seed of the fixed sequence the shots are drawn from.
constexpr std::uint32_t Seed = 20240501;
// Fastest shot: a ship flying at a few times the muzzle speed, pixels per frame.
constexpr float MaxSpeed = 12.0F;
// Courses as the game stores them: never reduced, so beyond one turn too; radians.
constexpr float MinCourse = -7.0F;
constexpr float MaxCourse = 20.0F;
}  // namespace

std::vector<Shot> SampleShots(std::size_t count, ShotMotion motion) {
    std::mt19937 random(Seed);  // NOLINT(cert-msc51-cpp): the same shots every run
    std::uniform_real_distribution<float> x(0.0F, static_cast<float>(platform::StartClientWidth));
    std::uniform_real_distribution<float> y(0.0F, static_cast<float>(platform::StartClientHeight));
    std::uniform_real_distribution<float> speed(0.0F, MaxSpeed);
    std::uniform_real_distribution<float> course(MinCourse, MaxCourse);
    std::vector<Shot> shots(count);
    for (Shot& shot : shots) {
        shot.X = x(random);
        shot.Y = y(random);
        const float drawn = speed(random);
        shot.Speed = motion == ShotMotion::Flying ? drawn : 0.0F;
        shot.Course = course(random);
    }
    return shots;
}

void PreloadShots(GameState& state, std::vector<Shot> shots) {
    state.ShotCount = static_cast<std::int16_t>(shots.size());
    state.Shots = std::move(shots);
}

}  // namespace ship
