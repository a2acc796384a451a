// The viewer's clip against ship-replay's: the same frames of the same
// session give the same bytes, whether drawn by the viewer's SessionView (a
// canvas's pixels, a few frames at a time, other frames shown between) or
// played straight through as ship-replay --gif plays them (a Windows
// bitmap's pixels); and its range is checked as ship-replay checks it.
#include "session/view_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/constants.h"
#include "game/frm_ship.h"
#include "session/clip_plan.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"
#include "tests/replay_fixture.h"

namespace ship::replay {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fires and turns, grows the window, shrinks it to nothing and back.
std::string ResizingScript() {
    ScriptBuilder script;
    script.Down(platform::CtrlKey).Down(platform::RightArrowKey).Waits(12);
    script.Up(platform::RightArrowKey).Down(platform::UpArrowKey).Size(520, 300).Waits(8);
    script.Size(0, 0).Waits(2).Size(640, 480).Waits(10);
    return platform::WriteScript(script.Built());
}

// The clip as ship-replay --gif writes it.
Bytes ReplayClip(const std::string& text, const ClipRequest& request) {
    const platform::ParsedScript parsed = platform::ParseScript(text);
    EXPECT_FALSE(parsed.error);
    ClipPlan plan;
    EXPECT_EQ(PlanClip(parsed.script, request, plan), "");
    Bytes bytes;
    GifClip clip(plan.canvasWidth, plan.canvasHeight, platform::DibLayout,
                 [&](std::span<const std::uint8_t> more) {
                     bytes.insert(bytes.end(), more.begin(), more.end());
                     return std::string();
                 });
    platform::ScriptedRuntime runtime(parsed.script.startTick, parsed.script.commands);
    frmShip window(runtime);
    platform::SoftwareFrame picture(platform::DibLayout);
    long long frame = 0;
    runtime.SetKeepDrawing(true);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        ++frame;
        if (frame >= plan.first && frame <= plan.last) {
            platform::PaintFrame(picture, static_cast<int>(runtime.ClientWidth()),
                                 static_cast<int>(runtime.ClientHeight()), drawing);
            EXPECT_EQ(clip.Frame(picture.Buffer()), "");
        }
    });
    runtime.Run(window);
    EXPECT_EQ(clip.Finish(), "");
    return bytes;
}

// Each report of progress: frames done, of how many.
using Progress = std::vector<std::pair<long long, long long>>;

// The viewer's clip, made `piece` frames at a time as the viewer's worker
// makes it; with `seekBetween`, the view shows the session's last frame
// between pieces, as when the page asks for a frame meanwhile.
Bytes MadeByView(SessionView& view, const ClipRequest& request, std::string& error, long long piece,
                 bool seekBetween = false, Progress* progress = nullptr) {
    Bytes bytes;
    ViewClip clip(view, request, [&](std::span<const std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return std::string();
    });
    error.clear();
    while (error.empty() && !clip.Finished()) {
        error = clip.Add(piece);
        if (progress != nullptr) {
            progress->emplace_back(clip.Done(), clip.Total());
        }
        if (seekBetween) {
            view.Show(view.Frames());
        }
    }
    return error.empty() ? bytes : Bytes();
}

// The first frame of the window shrunk to nothing.
long long FirstEmptyFrame(SessionView& view) {
    for (long long frame = 1; frame <= view.Frames(); ++frame) {
        view.Show(frame);
        if (!view.Picture().HasPixels()) {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame of the session has an empty window";
    return 1;
}

TEST(ViewClip, GivesTheBytesShipReplayWritesForTheSameFrames) {
    const std::string text = ResizingScript();
    SessionView view;
    ASSERT_EQ(view.Load(text), "");
    const long long empty = FirstEmptyFrame(view);
    // Across both resizes, one frame, the whole session, from a frame to
    // the end, and only frames of the window shrunk to nothing.
    const ClipRequest requests[] = {{5, 25}, {1, 1}, {}, {20, std::nullopt}, {empty, empty + 1}};
    for (const ClipRequest& request : requests) {
        for (const long long piece : {1, 7, 1000}) {
            for (const bool seekBetween : {false, true}) {
                SCOPED_TRACE(std::to_string(request.first.value_or(0)) + " to " +
                             std::to_string(request.last.value_or(0)) + ", " +
                             std::to_string(piece) + " frames at a time" +
                             (seekBetween ? ", seeking between" : ""));
                // The viewer is anywhere when asked: at the session's end.
                view.Show(view.Frames());
                std::string error;
                const Bytes fromView = MadeByView(view, request, error, piece, seekBetween);
                EXPECT_EQ(error, "");
                EXPECT_EQ(fromView, ReplayClip(text, request));
            }
        }
    }
}

TEST(ViewClip, ReportsProgressAndRefusesWhatShipReplayRefuses) {
    SessionView view;
    ASSERT_EQ(view.Load(ResizingScript()), "");
    Progress progress;
    std::string error;
    MadeByView(view, {3, 6}, error, 3, false, &progress);
    EXPECT_EQ(error, "");
    EXPECT_EQ(progress, (Progress{{3, 4}, {4, 4}}));

    const long long frames = view.Frames();
    const std::string pastTheEnd = "frame " + std::to_string(frames + 1) +
                                   " is past the end of the session (" + std::to_string(frames) +
                                   " frames)";
    const std::pair<ClipRequest, std::string> refused[] = {
        {{0, 3}, "there is no frame 0: frames are numbered from 1"},
        {{4, 3}, "the clip's first frame (4) is after its last (3)"},
        {{1, frames + 1}, pastTheEnd},
    };
    for (const auto& [request, said] : refused) {
        progress.clear();
        const Bytes bytes = MadeByView(view, request, error, 1, false, &progress);
        EXPECT_EQ(error, said);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(progress, (Progress{{0, 0}}));
    }
}

}  // namespace
}  // namespace ship::replay
