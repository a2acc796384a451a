#include "session/shot_positions.h"

#include <algorithm>
#include <cstring>

namespace ship::replay {

ShotPositions::Place ShotPositions::PlaceAfter(const Place& end, std::size_t shots) {
    if (end.at + 2 * shots <= BlockFloats) {
        return {end.block, end.at, shots};
    }
    return {end.block + 1, 0, shots};
}

ShotPositions::Place ShotPositions::Append(const ShotList& shots) {
    // A state larger than a block (more shots than the game can hold) would
    // not fit: it is kept as many as a block holds, which never happens.
    const std::size_t count = std::min(shots.size(), BlockFloats / 2);
    const Place place = PlaceAfter(end_, count);
    if (count == 0) {
        return place;
    }
    // A block is written before it is read: not cleared first, which would
    // cost the viewer's pass a pass over every block it takes.
    while (blocks_.size() <= place.block) {
        blocks_.push_back(
            std::make_unique_for_overwrite<float[]>(BlockFloats));  // NOLINT(*-avoid-c-arrays)
    }
    float* into = blocks_[place.block].get() + place.at;
    for (std::size_t i = 0; i < count; ++i) {
        into[2 * i] = shots[i].X;
        into[2 * i + 1] = shots[i].Y;
    }
    end_ = {place.block, place.at + 2 * count, 0};
    return place;
}

void ShotPositions::KeepOnly(std::span<Place> places) {
    // Each state moves to where it would have gone had it been appended
    // after the states kept before it; that is never after where it is, so
    // moving them in order overwrites only what has already moved.
    Place end;
    for (Place& place : places) {
        const Place moved = PlaceAfter(end, place.shots);
        if (moved.shots > 0 && (moved.block != place.block || moved.at != place.at)) {
            std::memmove(blocks_[moved.block].get() + moved.at, At(place),
                         2 * place.shots * sizeof(float));
        }
        place = moved;
        end = {moved.block, moved.at + 2 * moved.shots, 0};
    }
    end_ = end;
    const std::size_t used = end.at > 0 ? end.block + 1 : end.block;
    if (blocks_.size() > used) {
        blocks_.resize(used);
    }
}

}  // namespace ship::replay
