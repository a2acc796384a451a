#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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

// Every shot ever fired, oldest first, with each one's step kept beside it.
// The steps cannot go stale: nothing outside can change a shot already in
// the list, only add one at the end or put a whole new list in its place,
// and a new list comes without steps. The one way to change shots is
// MovePositions, for the move of every frame, which keeps their velocities.
class ShotList {
  public:
    // A list a tool or a test puts in place: its steps are made as it first
    // moves.
    ShotList& operator=(std::vector<Shot> shots) {
        shots_ = std::move(shots);
        steps_.clear();
        return *this;
    }

    [[nodiscard]] std::size_t size() const { return shots_.size(); }
    [[nodiscard]] bool empty() const { return shots_.empty(); }
    [[nodiscard]] const Shot& operator[](std::size_t i) const { return shots_[i]; }
    [[nodiscard]] const Shot& back() const { return shots_.back(); }
    [[nodiscard]] const Shot* data() const { return shots_.data(); }
    [[nodiscard]] std::vector<Shot>::const_iterator begin() const { return shots_.begin(); }
    [[nodiscard]] std::vector<Shot>::const_iterator end() const { return shots_.end(); }

    void push_back(const Shot& shot) { shots_.push_back(shot); }
    void assign(std::size_t count, const Shot& shot) {
        shots_.assign(count, shot);
        steps_.clear();
    }
    void reserve(std::size_t count) {
        shots_.reserve(count);
        steps_.reserve(count);
    }
    // Back to an earlier moment of the same game, for a tool that keeps a
    // game's states as its shots' positions alone: only the first `count`
    // shots stay (no more than there are), each put where `positions` (x, y
    // pairs, 2 * count floats) says. Their velocities, and so their steps,
    // are what they were then: a shot's velocity never changes.
    void Rewind(std::size_t count, const float* positions) {
        count = count < shots_.size() ? count : shots_.size();
        shots_.resize(count);
        if (steps_.size() > count) {
            steps_.resize(count);
        }
        for (std::size_t i = 0; i < count; ++i) {
            shots_[i].X = positions[2 * i];
            shots_[i].Y = positions[2 * i + 1];
        }
    }

    // Gives every shot without a step its step, stepOf(shot), then hands the
    // shots and their steps to move(shots, steps, count), which moves each
    // shot by its step: it changes positions only, never a speed or course.
    template <typename StepOf, typename Move>
    void MovePositions(StepOf&& stepOf, Move&& move) {
        for (std::size_t i = steps_.size(); i < shots_.size(); ++i) {
            steps_.push_back(stepOf(shots_[i]));
        }
        move(shots_.data(), static_cast<const ShotStep*>(steps_.data()), shots_.size());
    }

  private:
    std::vector<Shot> shots_;
    // steps_[i] is the step of shots_[i]; shots past its end have none yet.
    std::vector<ShotStep> steps_;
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
    ShotList Shots;               // every shot ever fired, oldest first; only grows
    std::int16_t ShotCount = 0;
};

}  // namespace ship
