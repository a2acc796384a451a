// The kept shots' positions: states of every size, thinned out again and
// again, each still holding its own positions, across the blocks they are
// kept in.
#include "session/shot_positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "game/shots.h"

namespace ship {
namespace {

// State `n`'s shots: `count` of them, each at a place of its own.
ShotList ShotsOf(std::size_t n, std::size_t count) {
    std::vector<Shot> shots(count);
    for (std::size_t i = 0; i < count; ++i) {
        shots[i].X = static_cast<float>(n) + static_cast<float>(i) / 65536.0F;
        shots[i].Y = -static_cast<float>(i);
    }
    ShotList list;
    list = std::move(shots);
    return list;
}

void ExpectPositions(const replay::ShotPositions& kept, const replay::ShotPositions::Place& place,
                     std::size_t n) {
    const ShotList expected = ShotsOf(n, place.shots);
    const float* at = kept.At(place);
    for (std::size_t i = 0; i < place.shots; ++i) {
        ASSERT_EQ(at[2 * i], expected[i].X) << "state " << n << ", shot " << i;
        ASSERT_EQ(at[2 * i + 1], expected[i].Y) << "state " << n << ", shot " << i;
    }
}

TEST(ShotPositions, StatesThinnedOutKeepTheirOwnPositions) {
    replay::ShotPositions kept;
    std::vector<std::size_t> states;  // the state each place is of
    std::vector<replay::ShotPositions::Place> places;
    // Growing to the shot cap and staying there, some with no shots, so
    // that they fill several blocks and leave ends of blocks unused.
    for (std::size_t n = 0; n < 60; ++n) {
        const std::size_t count = n % 7 == 3 ? 0 : std::min<std::size_t>(n * 1500, MaxShots);
        places.push_back(kept.Append(ShotsOf(n, count)));
        states.push_back(n);
    }
    EXPECT_GE(places.back().block, 2U);
    for (std::size_t round = 0; round < 3; ++round) {
        std::vector<replay::ShotPositions::Place> left;
        std::vector<std::size_t> leftStates;
        for (std::size_t i = round % 2; i < places.size(); i += 2) {
            left.push_back(places[i]);
            leftStates.push_back(states[i]);
        }
        kept.KeepOnly(left);
        places = left;
        states = leftStates;
        for (std::size_t i = 0; i < places.size(); ++i) {
            ExpectPositions(kept, places[i], states[i]);
        }
    }
    // Appending goes on after the states kept.
    places.push_back(kept.Append(ShotsOf(99, 20000)));
    ExpectPositions(kept, places.back(), 99);
    ExpectPositions(kept, places.front(), states.front());
}

}  // namespace
}  // namespace ship
