#pragma once

#include <optional>
#include <string>

#include "session/replay_script.h"

namespace ship::replay {

// The frames a clip is asked for, numbered from 1 as ship-replay numbers
// them, both ends included; an end not given is the session's first or
// last frame.
struct ClipRequest {
    std::optional<long long> first;
    std::optional<long long> last;
};

// A clip as it will be made: its frames and its canvas, as large as the
// largest window among them.
struct ClipPlan {
    long long first = 0;
    long long last = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
};

// What is wrong with the ends asked for on their own (a frame 0, the
// first after the last), as one line; an empty string when nothing is.
[[nodiscard]] std::string CheckClipRequest(const ClipRequest& request);

// Checks the ends asked for against a session of `frames` frames. Returns
// an empty string with the clip's last frame in `last`, or one line saying
// why there is no such clip.
[[nodiscard]] std::string ClipEnds(const ClipRequest& request, long long frames, long long& last);

// What is wrong with a clip's canvas of `width` x `height` pixels (the
// largest window among its frames), as one line; an empty string when
// nothing is.
[[nodiscard]] std::string CheckClipCanvas(int width, int height);

// Plays the session through once, without drawing and without its fire
// (WithoutFire: the ship's cost alone), to find the clip's frames and
// canvas. Returns an empty string with `plan` filled in, or one
// line saying why there is no such clip (the request's own faults, an end
// past the session's last frame, a session with no frames, a canvas too
// large to draw).
[[nodiscard]] std::string PlanClip(const platform::ReplayScript& script, const ClipRequest& request,
                                   ClipPlan& plan);

}  // namespace ship::replay
