#include "bench/sample_shots.h"

#include <cstdint>
#include <random>

namespace ship {

namespace bench {
namespace {
// Seed of the fixed sequence the shots are drawn from.
constexpr std::uint32_t Seed = 20240501;
// Fastest shot: a ship flying at a few times the muzzle speed, pixels per frame.
constexpr float MaxSpeed = 12.0F;
// Courses as the game stores them: never reduced, so beyond one turn too; radians.
constexpr float MinCourse = -7.0F;
constexpr float MaxCourse = 20.0F;
}  // namespace

std::vector<Shot> SampleShots(std::size_t count) {
    std::mt19937 random(Seed);  // NOLINT(cert-msc51-cpp): the same shots every run
    std::uniform_real_distribution<float> x(0.0F, static_cast<float>(FieldWidth));
    std::uniform_real_distribution<float> y(0.0F, static_cast<float>(FieldHeight));
    std::uniform_real_distribution<float> speed(0.0F, MaxSpeed);
    std::uniform_real_distribution<float> course(MinCourse, MaxCourse);
    std::vector<Shot> shots(count);
    for (Shot& shot : shots) {
        shot.X = x(random);
        shot.Y = y(random);
        shot.Speed = speed(random);
        shot.Course = course(random);
    }
    return shots;
}

}  // namespace bench

}  // namespace ship
