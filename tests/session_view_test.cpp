// The viewer's frames in any order against the same session played straight
// through: every frame visited, forward, back and at random, is the picture
// that frame had, also when many shots push the states kept further apart.
#include "session/session_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/frm_ship.h"
#include "platform/software_frame.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"
#include "tests/replay_fixture.h"

namespace ship {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // empty for a frame of no area

    friend bool operator==(const Picture&, const Picture&) = default;
};

Picture Of(const platform::SoftwareFrame& frame) {
    if (!frame.HasPixels()) {
        return {};
    }
    Picture picture{frame.Width(), frame.Height(), {}};
    for (int y = 0; y < frame.Height(); ++y) {
        const std::uint32_t* row = frame.Pixels() + static_cast<std::ptrdiff_t>(y) * frame.Pitch();
        picture.pixels.insert(picture.pixels.end(), row, row + frame.Width());
    }
    return picture;
}

// Every frame's picture, from one straight replay that keeps its drawing.
std::vector<Picture> PlayedStraight(const platform::ReplayScript& script) {
    platform::ScriptedRuntime runtime(script.startTick, script.commands);
    frmShip window(runtime);
    platform::SoftwareFrame frame(platform::CanvasLayout);
    std::vector<Picture> pictures;
    runtime.SetKeepDrawing(true);
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        frame.Clear(static_cast<int>(runtime.ClientWidth()),
                    static_cast<int>(runtime.ClientHeight()));
        for (const platform::DrawCall& call : drawing) {
            if (call.kind == platform::DrawCall::Kind::Line) {
                frame.Line(call.a, call.b, call.c, call.d, call.colour);
            } else if (call.kind == platform::DrawCall::Kind::Circle) {
                frame.Circle(call.a, call.b, call.c, call.colour);
            }
        }
        pictures.push_back(Of(frame));
    });
    runtime.Run(window);
    return pictures;
}

}  // namespace

// Shots piling up (fire held throughout), turns and thrust, the window made
// smaller, shrunk to nothing and given back.
const platform::ReplayScript& TurnsAndShots() {
    static ScriptBuilder session;
    if (session.Built().commands.empty()) {
        session.Down(17).Down(39).Waits(150).Up(39).Down(38).Waits(100).Size(300, 250).Waits(100);
        session.Size(0, 0).Waits(20).Size(413, 380).Up(38).Down(37).Waits(250);
    }
    return session.Built();
}

// Frames to visit: both ends, steps forward and back, and some at random.
std::vector<long long> Visits(long long frames) {
    std::vector<long long> visits = {1, frames, 2, frames - 1, 300, 370, 371, 372, 369, 33, 32, 31};
    std::mt19937 random(2026);  // NOLINT(cert-msc51-cpp): the same frames every run
    for (int i = 0; i < 40; ++i) {
        visits.push_back(std::uniform_int_distribution<long long>(1, frames)(random));
    }
    return visits;
}

// A replay cost between states kept small enough for this short session to
// keep many.
constexpr long long ShortSpacing = 2048;

TEST(SessionView, EveryFrameInAnyOrderIsThePictureOfThatFrame) {
    const platform::ReplayScript& script = TurnsAndShots();
    const std::vector<Picture> expected = PlayedStraight(script);
    ASSERT_GT(expected.size(), 600U);

    // A small budget for the states kept, so that the shots make the view
    // thin them out as it prepares.
    replay::SessionView view(std::size_t{16} * 1024, ShortSpacing);
    ASSERT_EQ(view.Load(platform::WriteScript(script)), "");
    ASSERT_EQ(view.Frames(), static_cast<long long>(expected.size()));
    EXPECT_EQ(view.Ready(), view.Frames());
    EXPECT_GT(view.Spacing(), ShortSpacing);
    EXPECT_LE(view.KeptBytes(), std::size_t{16} * 1024);

    const auto frames = static_cast<long long>(expected.size());
    for (const long long frame : Visits(frames)) {
        view.Show(frame);
        EXPECT_TRUE(Of(view.Picture()) == expected[static_cast<std::size_t>(frame - 1)])
            << "frame " << frame << " of " << frames;
    }
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [](const Picture& picture) { return picture.pixels.empty(); }));
}

// Opened, a session knows its frames and their times before any of it is
// prepared; prepared a stretch at a time, each stretch's last frame drawn,
// with frames shown in between, ready or not.
TEST(SessionView, PreparedAStretchAtATimeItShowsEveryFrameOnTheWay) {
    const platform::ReplayScript& script = TurnsAndShots();
    const std::vector<Picture> expected = PlayedStraight(script);
    const auto frames = static_cast<long long>(expected.size());
    replay::SessionView whole;
    ASSERT_EQ(whole.Load(platform::WriteScript(script)), "");

    replay::SessionView view(replay::SessionView::DefaultKeptBudgetBytes, ShortSpacing);
    ASSERT_EQ(view.Open(platform::WriteScript(script)), "");
    EXPECT_EQ(view.Ready(), 0);
    // The first frames at once, before anything else is known.
    EXPECT_FALSE(view.FramesKnown());
    view.Show(2);
    EXPECT_TRUE(Of(view.Picture()) == expected[1]);
    view.WorkOutFrames();
    EXPECT_TRUE(view.FramesKnown());
    ASSERT_EQ(view.Frames(), frames);
    EXPECT_EQ(view.FrameTimes(), whole.FrameTimes());
    EXPECT_EQ(view.FrameTime(frames), whole.FrameTime(frames));

    const std::vector<long long> visits = Visits(frames);
    std::size_t visit = 0;
    long long ready = 0;
    while (view.Prepare(replay::SessionView::FrameCostInShots * 40, true)) {
        ASSERT_GT(view.Ready(), ready);
        ready = view.Ready();
        EXPECT_TRUE(Of(view.Picture()) == expected[static_cast<std::size_t>(ready - 1)])
            << "the last frame prepared, " << ready;
        const long long frame = visits[visit++ % visits.size()];
        view.Show(frame);
        EXPECT_TRUE(Of(view.Picture()) == expected[static_cast<std::size_t>(frame - 1)])
            << "frame " << frame << " with " << ready << " ready";
    }
    EXPECT_EQ(view.Ready(), frames);
    EXPECT_TRUE(Of(view.Picture()) == expected.back());
    EXPECT_GT(visit, 10U);
}

TEST(SessionView, ARefusedScriptLoadsNothingAndSaysTheParsersLine) {
    replay::SessionView view;
    ASSERT_EQ(view.Load("start 0\nwait 25\nwait 25\n"), "");
    EXPECT_EQ(view.Frames(), 2);
    const platform::ParsedScript parsed =
        platform::ParseScript(std::string_view("wait 25\nfly 3\n"));
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(view.Load("wait 25\nfly 3\n"), parsed.error->Text());
    EXPECT_EQ(view.Frames(), 0);
}

}  // namespace ship
