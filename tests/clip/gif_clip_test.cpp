// Clips of real sessions read back by giflib's own decoder and composed as
// a GIF decoder composes them: every frame is its picture at the top left
// of the canvas, on black; the clip keeps the game's time, loops forever,
// and stays small; its bytes depend on the pictures alone; and whatever
// fails says so, once and for good.
#include "session/gif_clip.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/constants.h"
#include "game/frm_ship.h"
#include "platform/software_frame.h"
#include "session/draw_calls.h"
#include "session/replay_script.h"
#include "session/scripted_runtime.h"
#include "tests/replay_fixture.h"

namespace ship::replay {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame's picture as PaintFrame drew it, in one pixel layout.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // none for a window with no area

    // Wraps the pixels as a PixelBuffer whose pitch equals the width, since Pictures stores rows
    // back to back. A picture with no area gives an empty buffer, so the clip gets a frame without
    // pixels. The const_cast is needed because PixelBuffer holds a non-const pointer.
    [[nodiscard]] platform::PixelBuffer Buffer() const {
        if (pixels.empty()) {
            return {};
        }
        return {const_cast<std::uint32_t*>(pixels.data()), width, height, width};
    }
};

// Every frame of a session, painted as ship-replay --png paints it.
std::vector<Picture> Pictures(const platform::ReplayScript& script, platform::PixelLayout layout) {
    // The runtime replays the script's commands from its start tick, and frmShip plays the game
    // against that runtime as it would against a window.
    platform::ScriptedRuntime runtime(script.startTick, script.commands);
    frmShip window(runtime);
    platform::SoftwareFrame frame(layout);
    std::vector<Picture> pictures;
    runtime.SetKeepDrawing(true);
    // Called once for each frame shown, with that frame's draw calls. The frame is painted at the
    // window's current client size, so a resize shows up in that frame's picture.
    runtime.SetFrameShown([&](const std::vector<platform::DrawCall>& drawing) {
        platform::PaintFrame(frame, static_cast<int>(runtime.ClientWidth()),
                             static_cast<int>(runtime.ClientHeight()), drawing);
        Picture picture;
        // Rows are copied one at a time because the frame's pitch may be wider than its width. A
        // frame with no pixels leaves the Picture empty.
        if (frame.HasPixels()) {
            picture = {frame.Width(), frame.Height(), {}};
            for (int y = 0; y < frame.Height(); ++y) {
                const std::uint32_t* row =
                    frame.Pixels() + static_cast<std::ptrdiff_t>(y) * frame.Pitch();
                picture.pixels.insert(picture.pixels.end(), row, row + frame.Width());
            }
        }
        // A picture is pushed for every frame, empty ones included, so pictures[i] is always frame
        // i + 1.
        pictures.push_back(std::move(picture));
    });
    runtime.Run(window);
    return pictures;
}

struct Canvas {
    int width = 0;
    int height = 0;
};

// Width and height are maxed separately over the pictures from `first` on. For example, 640 x 200
// and 60 x 400 give a 640 x 400 canvas. Empty pictures add 0 to both, and no pictures give 0 x 0.
Canvas LargestOf(const std::vector<Picture>& pictures, std::size_t first = 0) {
    Canvas canvas;
    for (std::size_t i = first; i < pictures.size(); ++i) {
        canvas.width = std::max(canvas.width, pictures[i].width);
        canvas.height = std::max(canvas.height, pictures[i].height);
    }
    return canvas;
}

// The output never fails: each chunk the clip writes is appended to the bytes. A frame the clip
// refuses is reported with its 1-based number, and encoding goes on with the next frame.
Bytes Encode(const std::vector<Picture>& pictures, platform::PixelLayout layout, Canvas canvas,
             std::size_t first = 0) {
    Bytes bytes;
    GifClip clip(canvas.width, canvas.height, layout, [&](std::span<const std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return std::string();
    });
    for (std::size_t i = first; i < pictures.size(); ++i) {
        EXPECT_EQ(clip.Frame(pictures[i].Buffer()), "") << "frame " << i + 1;
    }
    EXPECT_EQ(clip.Finish(), "");
    return bytes;
}

// A clip as a decoder shows it: each frame composed over the last.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint32_t>> frames;  // 0x00RRGGBB, whole canvas
    std::vector<int> delaysCs;
    int loopCount = -1;  // the NETSCAPE2.0 repeat count; -1 when missing
    // The size of the global colour table, or 0 when the GIF has none.
    int globalColours = 0;
    // Set if any frame carries its own colour map.
    bool localPalette = false;
    // Set if any frame's disposal is other than do-not-dispose.
    bool otherDisposal = false;
};

struct Reading {
    // A read cursor over the clip's bytes, handed to giflib as its user data.
    const Bytes* bytes;
    std::size_t at = 0;
};

// giflib's input callback. It copies up to `length` bytes from the cursor and advances it. Near
// the end it returns fewer, and once all bytes are taken it returns 0.
int ReadBytes(GifFileType* file, GifByteType* into, int length) {
    auto& reading = *static_cast<Reading*>(file->UserData);
    const std::size_t left = reading.bytes->size() - reading.at;
    const std::size_t taken = std::min(left, static_cast<std::size_t>(length));
    std::memcpy(into, reading.bytes->data() + reading.at, taken);
    reading.at += taken;
    return static_cast<int>(taken);
}

// A canvas pixel no frame has covered: no colour of the game.
constexpr std::uint32_t Uncovered = 0xFF000000U;

// Each frame is composed over the canvas left by the frames before it, with no disposal applied.
// So the frames match what a decoder shows only when every frame is do-not-dispose, which
// otherDisposal records. Colours come from the global palette alone.
Decoded Decode(const Bytes& bytes) {
    Reading reading{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, ReadBytes, &error);
    Decoded decoded;
    // On any read failure the error is reported once and an empty Decoded comes back. Later size
    // checks then fail instead of reading nothing.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read the clip: "
                      << GifErrorString(gif != nullptr ? gif->Error : error);
        if (gif != nullptr) {
            DGifCloseFile(gif, &error);
        }
        return decoded;
    }
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    const ColorMapObject* palette = gif->SColorMap;
    decoded.globalColours = palette != nullptr ? palette->ColorCount : 0;
    // The loop's extension comes before the first frame, with that frame's.
    if (gif->ImageCount > 0) {
        const SavedImage& first = gif->SavedImages[0];
        // Stopping at b + 1 < count keeps the name and the data block after it both in range. The
        // repeat count is little-endian in data bytes 1 and 2; for example, 0x00 0x00 gives 0.
        for (int b = 0; b + 1 < first.ExtensionBlockCount; ++b) {
            // The application's name, then its data as a continuation.
            const ExtensionBlock& name = first.ExtensionBlocks[b];
            const ExtensionBlock& data = first.ExtensionBlocks[b + 1];
            if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
                std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
                data.Bytes[0] == 1) {
                decoded.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
    }
    // Uncovered has its top byte set, unlike any decoded 0x00RRGGBB pixel. So a pixel no frame
    // reached can never equal the expected black.
    std::vector<std::uint32_t> canvas(
        static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height),
        Uncovered);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        decoded.localPalette = decoded.localPalette || image.ImageDesc.ColorMap != nullptr;
        // TransparentColor starts at NO_TRANSPARENT_COLOR before the frame's control block is
        // read.
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        decoded.delaysCs.push_back(control.DelayTime);
        decoded.otherDisposal = decoded.otherDisposal || control.DisposalMode != DISPOSE_DO_NOT;
        const GifImageDesc& rect = image.ImageDesc;
        // The raster is row-major within the frame's rectangle, and each pixel is placed at the
        // rectangle's offset on the canvas.
        for (int y = 0; y < rect.Height; ++y) {
            for (int x = 0; x < rect.Width; ++x) {
                const int index = image.RasterBits[y * rect.Width + x];
                // A transparent pixel, or an index with no colour, leaves the canvas's earlier
                // colour in place. A frame may therefore carry only what changed.
                if (index == control.TransparentColor || palette == nullptr ||
                    index >= palette->ColorCount) {
                    continue;
                }
                const GifColorType colour = palette->Colors[index];
                const auto at =
                    static_cast<std::ptrdiff_t>(rect.Top + y) * decoded.width + rect.Left + x;
                canvas[static_cast<std::size_t>(at)] = (std::uint32_t{colour.Red} << 16U) |
                                                       (std::uint32_t{colour.Green} << 8U) |
                                                       colour.Blue;
            }
        }
        // Keeps a full copy of the canvas as it stands after frame i.
        decoded.frames.push_back(canvas);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

// What a frame must look like on the canvas: its picture at the top left,
// black around it.
std::vector<std::uint32_t> OnCanvas(const Picture& picture, Canvas canvas) {
    // The background is a DibLayout pixel and picture pixels are copied unchanged. This only
    // matches the decoded 0x00RRGGBB frames for pictures painted in DibLayout, which is how every
    // caller here paints them.
    std::vector<std::uint32_t> expected(
        static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height),
        platform::DibLayout.Pixel(platform::Background));
    // A picture with no area has height 0, so its frame stays all background.
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                    picture.width,
                    expected.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width);
    }
    return expected;
}

// Fires and turns, grows the window, shrinks it to nothing for two frames
// and to a strip, then grows it again past its start.
platform::ReplayScript ResizingSession() {
    ScriptBuilder script;
    script.Down(platform::CtrlKey).Down(platform::RightArrowKey).Waits(12);
    script.Up(platform::RightArrowKey).Down(platform::UpArrowKey).Size(520, 300).Waits(8);
    script.Size(0, 0).Waits(2).Size(60, 400).Waits(5).Up(platform::CtrlKey);
    script.Size(640, 480).Waits(10);
    return script.Built();
}

// Long enough to fill the field with shots, then ten seconds more: firing
// all the time, turning and thrusting now and then.
platform::ReplayScript OrdinaryPlay(int seconds) {
    // Integer division. With 40 frames a second, each second is 10 frames turning, 5 thrusting and
    // 25 with only fire held.
    constexpr int FramesASecond = 1000 / platform::FramePeriodMs;
    ScriptBuilder script;
    script.Down(platform::CtrlKey);
    for (int second = 0; second < seconds; ++second) {
        const std::int16_t turn =
            second % 3 == 0 ? platform::LeftArrowKey : platform::RightArrowKey;
        script.Down(turn).Waits(FramesASecond / 4).Up(turn);
        script.Down(platform::UpArrowKey).Waits(FramesASecond / 8).Up(platform::UpArrowKey);
        // Subtracting the rounded-down parts keeps every second exactly FramesASecond frames long.
        script.Waits(FramesASecond - FramesASecond / 4 - FramesASecond / 8);
    }
    return script.Built();
}

TEST(GifClip, EveryFrameDecodesToItsPictureAtTheTopLeftOfTheLargestWindow) {
    const std::vector<Picture> pictures = Pictures(ResizingSession(), platform::DibLayout);
    // The script waits 12 + 8 + 2 + 5 + 10 = 37 frames in all.
    ASSERT_GT(pictures.size(), 30U);
    const Canvas canvas = LargestOf(pictures);
    // The last size, 640 x 480, is the widest and tallest the window reaches.
    EXPECT_EQ(canvas.width, 640);
    EXPECT_EQ(canvas.height, 480);

    const Decoded decoded = Decode(Encode(pictures, platform::DibLayout, canvas));
    EXPECT_EQ(decoded.width, canvas.width);
    EXPECT_EQ(decoded.height, canvas.height);
    ASSERT_EQ(decoded.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Frames of a window with no area are all black.
        EXPECT_TRUE(decoded.frames[i] == OnCanvas(pictures[i], canvas))
            << "frame " << i + 1 << " of " << pictures[i].width << " x " << pictures[i].height;
    }
}

TEST(GifClip, KeepsTheGamesTimeLoopsForeverAndHasOnePalette) {
    const std::vector<Picture> pictures = Pictures(ResizingSession(), platform::DibLayout);
    const Decoded decoded = Decode(Encode(pictures, platform::DibLayout, LargestOf(pictures)));
    // A NETSCAPE2.0 repeat count of 0 means the clip loops forever; -1 would mean the extension is
    // missing.
    EXPECT_EQ(decoded.loopCount, 0) << "0 repeats forever";
    // The test expects a single global table of exactly four colours, and no frame with a palette
    // of its own.
    EXPECT_EQ(decoded.globalColours, 4);
    EXPECT_FALSE(decoded.localPalette);
    EXPECT_FALSE(decoded.otherDisposal) << "each frame is left for the next to draw over";
    ASSERT_EQ(decoded.delaysCs.size(), pictures.size());
    int elapsedCs = 0;
    for (std::size_t i = 0; i < decoded.delaysCs.size(); ++i) {
        // Delays alternate 2 and 3 centiseconds, so the clip's clock stays within 10 ms of the
        // game's. For example, after two frames the clip has run 5 cs, or 50 ms.
        EXPECT_EQ(decoded.delaysCs[i], i % 2 == 0 ? 2 : 3) << "frame " << i + 1;
        elapsedCs += decoded.delaysCs[i];
        // The game time after frame i + 1, in milliseconds.
        const long long gameMs = static_cast<long long>(i + 1) * platform::FramePeriodMs;
        EXPECT_LE(std::abs(elapsedCs * 10LL - gameMs), 10) << "after frame " << i + 1;
    }
}

TEST(GifClip, GivesTheSameBytesWhateverThePixelLayout) {
    // ship-replay paints a Windows bitmap's pixels, the viewer a canvas's.
    const platform::ReplayScript script = ResizingSession();
    // The same session is painted in both layouts; the two clips must match byte for byte.
    const std::vector<Picture> dib = Pictures(script, platform::DibLayout);
    const std::vector<Picture> canvas = Pictures(script, platform::CanvasLayout);
    EXPECT_EQ(Encode(dib, platform::DibLayout, LargestOf(dib)),
              Encode(canvas, platform::CanvasLayout, LargestOf(canvas)));
}

TEST(GifClip, StoresOnlyWhatChanged) {
    // A ship left alone does not move: after the first frame, nothing but
    // the frames' timing.
    ScriptBuilder still;
    still.Waits(40);
    const std::vector<Picture> pictures = Pictures(still.Built(), platform::DibLayout);
    // `one` is a clip of the first frame alone. Its size is subtracted from the full clip, leaving
    // the cost of the later frames.
    const Bytes one = Encode({pictures.front()}, platform::DibLayout, LargestOf(pictures));
    const Bytes all = Encode(pictures, platform::DibLayout, LargestOf(pictures));
    const Decoded decoded = Decode(all);
    ASSERT_EQ(decoded.frames.size(), pictures.size());
    // Checks the last frame of the all-frames clip, so the small frames still decode to the right
    // picture.
    EXPECT_TRUE(decoded.frames.back() == OnCanvas(pictures.back(), LargestOf(pictures)));
    // A control block and a one-pixel frame each: a few dozen bytes.
    EXPECT_LT((all.size() - one.size()) / (pictures.size() - 1), 32U);
}

TEST(GifClip, TenSecondsOfOrdinaryPlayTakeAtMostAMegabyte) {
    // The last 400 frames of 30 seconds of play, taken once the field has filled with shots.
    constexpr std::size_t ClipFrames = 400;
    constexpr std::size_t MaxClipBytes = 1'000'000;
    const std::vector<Picture> pictures = Pictures(OrdinaryPlay(30), platform::DibLayout);
    ASSERT_GT(pictures.size(), ClipFrames);
    const std::size_t first = pictures.size() - ClipFrames;
    const Bytes clip = Encode(pictures, platform::DibLayout, LargestOf(pictures, first), first);
    // Records the clip's size in the test report, so it can be followed from run to run.
    RecordProperty("clip_bytes", std::to_string(clip.size()));
    EXPECT_LE(clip.size(), MaxClipBytes);
    EXPECT_EQ(Decode(clip).frames.size(), ClipFrames);
}

TEST(GifClip, AFailureIsSaidAndSticks) {
    const std::vector<Picture> pictures = Pictures(ResizingSession(), platform::DibLayout);
    const Picture& start = pictures.front();  // 413 x 380
    Picture painted = start;
    // Pixel 5 is in row 0, so the error names it as at 5, 0.
    painted.pixels[5] = platform::DibLayout.Pixel(0x00FF00);  // green: not the game's
    struct Case {
        const char* name;
        Canvas canvas;
        std::string outputError;
        const Picture* picture;
        const char* said;
    };
    const Case cases[] = {
        {"the output fails",
         {413, 380},
         "cannot write clip.gif: No space left on device",
         &start,
         "No space left on device"},
        {"a colour the game does not draw",
         {413, 380},
         "",
         &painted,
         "a pixel at 5, 0 is of a colour the game does not draw"},
        {"a frame larger than the canvas",
         {400, 380},
         "",
         &start,
         "a frame of 413 x 380 pixels is larger than the clip's canvas (400 x 380)"},
        {"a canvas wider than a GIF", {70000, 10}, "", &start, "a GIF's sides are at most 65535"},
        {"a canvas too large to draw",
         {16384, 8192},
         "",
         &start,
         "16384 x 8192 pixels is more than a picture may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t written = 0;
        // The output returns the case's error for every write. In the first case this makes the
        // clip's first write fail.
        GifClip clip(c.canvas.width, c.canvas.height, platform::DibLayout,
                     [&](std::span<const std::uint8_t> bytes) {
                         written += bytes.size();
                         return c.outputError;
                     });
        // The first failure is returned again, unchanged, by every later Frame and by Finish.
        const std::string said = clip.Frame(c.picture->Buffer());
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(clip.Frame(start.Buffer()), said);
        EXPECT_EQ(clip.Finish(), said);
    }
    // Finish with no frame added is refused.
    GifClip empty(413, 380, platform::DibLayout,
                  [](std::span<const std::uint8_t> /*bytes*/) { return std::string(); });
    EXPECT_EQ(empty.Finish(), "a clip has at least one frame");
}

}  // namespace
}  // namespace ship::replay
