/*
 * Decides which frames a clip covers and how large its canvas must be. CheckClipRequest judges the
 * asked ends alone, both while the command line is read and again in PlanClip; ClipEnds then
 * judges them against the session's length. PlanClip gets that length and the canvas by playing
 * the script once on a scripted runtime without fire, counting shown frames and keeping the widest
 * and tallest window among those asked for, and fills a ClipPlan with both ends known.
 */
#include "session/clip_plan.h"

#include <algorithm>
#include <vector>

#include "game/frm_ship.h"
#include "session/draw_calls.h"
#include "session/scripted_runtime.h"

namespace ship::replay {
namespace {

// Frames(1) gives "1 frame", Frames(3) "3 frames".
std::string Frames(long long count) {
    return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

}  // namespace

std::string CheckClipRequest(const ClipRequest& request) {
    for (const std::optional<long long>& end : {request.first, request.last}) {
        // Frame 0 and negative ends are refused, whichever end they are given for.
        if (end && *end < 1) {
            return "there is no frame " + std::to_string(*end) + ": frames are numbered from 1";
        }
    }
    if (request.first && request.last && *request.first > *request.last) {
        return "the clip's first frame (" + std::to_string(*request.first) +
               ") is after its last (" + std::to_string(*request.last) + ")";
    }
    return {};
}

std::string ClipEnds(const ClipRequest& request, long long frames, long long& last) {
    if (std::string error = CheckClipRequest(request); !error.empty()) {
        return error;
    }
    // A session with no frames has no clip, even when no ends were asked for.
    if (frames <= 0) {
        return "the session has no frames to make a clip of";
    }
    for (const std::optional<long long>& end : {request.first, request.last}) {
        if (end && *end > frames) {
            return "frame " + std::to_string(*end) + " is past the end of the session (" +
                   Frames(frames) + ")";
        }
    }
    // With 120 frames and no --to the clip ends at frame 120; with --to 50 at frame 50.
    last = request.last.value_or(frames);
    return {};
}

std::string CheckClipCanvas(int width, int height) {
    // Every frame is drawn at its size before it goes on the canvas.
    if (std::string tooLarge = platform::PictureTooLarge(width, height); !tooLarge.empty()) {
        return "the clip's canvas of " + tooLarge;
    }
    return {};
}

std::string PlanClip(const platform::ReplayScript& script, const ClipRequest& request,
                     ClipPlan& plan) {
    if (std::string error = CheckClipRequest(request); !error.empty()) {
        return error;
    }
    const long long first = request.first.value_or(1);
    // 0 can stand for the open end because the counted frames start at 1.
    const long long last = request.last.value_or(0);  // 0: the session's last
    // Only the frames and the window's sizes matter here, which fire does
    // not change.
    platform::ScriptedRuntime runtime(script.startTick, platform::WithoutFire(script.commands));
    frmShip window(runtime);
    long long frames = 0;
    int width = 0;
    int height = 0;
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& /*drawing*/) {
        ++frames;
        // With --from 10 --to 20 only frames 10 to 20 widen the canvas; a larger window at frame
        // 30 does not.
        if (frames >= first && (last == 0 || frames <= last)) {
            width = std::max(width, static_cast<int>(runtime.ClientWidth()));
            height = std::max(height, static_cast<int>(runtime.ClientHeight()));
        }
    });
    // The run's exit status is not used; only the count and the sizes are.
    runtime.Run(window);
    long long lastFrame = 0;
    // An end past the session is reported before the canvas, whose sizes were never taken for such
    // an end.
    if (std::string error = ClipEnds(request, frames, lastFrame); !error.empty()) {
        return error;
    }
    if (std::string error = CheckClipCanvas(width, height); !error.empty()) {
        return error;
    }
    // first stays 1 when not asked for; lastFrame is the session's last frame when not asked for.
    plan = {first, lastFrame, width, height};
    return {};
}

}  // namespace ship::replay
