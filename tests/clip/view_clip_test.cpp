// The viewer's clip against ship-replay's: the same frames of the same
// session give the same bytes, whether drawn by the viewer's SessionView
// (a canvas's pixels, frames in any order) or played straight through as
// ship-replay --gif plays them (a Windows bitmap's pixels); and its range
// is checked as ship-replay checks it.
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

Bytes ViewClip(SessionView& view, const ClipRequest& request, std::string& error,
               Progress* progress = nullptr) {
    Bytes bytes;
    error = ClipFromView(
        view, request,
        [&](std::span<const std::uint8_t> more) {
            bytes.insert(bytes.end(), more.begin(), more.end());
            return std::string();
        },
        [&](long long done, long long total) {
            if (progress != nullptr) {
                progress->emplace_back(done, total);
            }
        });
    return bytes;
}

TEST(ViewClip, GivesTheBytesShipReplayWritesForTheSameFrames) {
    const std::string text = ResizingScript();
    SessionView view;
    ASSERT_EQ(view.Load(text), "");
    const ClipRequest requests[] = {{5, 25}, {1, 1}, {}, {20, std::nullopt}};
    for (const ClipRequest& request : requests) {
        SCOPED_TRACE(std::to_string(request.first.value_or(0)) + " to " +
                     std::to_string(request.last.value_or(0)));
        // The viewer is anywhere when asked: at the session's end.
        view.Show(view.Frames());
        std::string error;
        const Bytes fromView = ViewClip(view, request, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(fromView, ReplayClip(text, request));
    }
}

TEST(ViewClip, ReportsProgressAndRefusesWhatShipReplayRefuses) {
    SessionView view;
    ASSERT_EQ(view.Load(ResizingScript()), "");
    Progress progress;
    std::string error;
    ViewClip(view, {3, 6}, error, &progress);
    EXPECT_EQ(error, "");
    EXPECT_EQ(progress, (Progress{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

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
        const Bytes bytes = ViewClip(view, request, error);
        EXPECT_EQ(error, said);
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
}  // namespace ship::replay
