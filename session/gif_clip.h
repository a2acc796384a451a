#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "platform/software_frame.h"

namespace ship::replay {

// A clip: consecutive frames of a session as one animated GIF, written by
// giflib. Every frame, as a GIF decoder composes it, is the frame's picture
// (PaintFrame's) at the top left of a canvas as large as the largest window
// of the clip, on black; it loops forever and keeps the game's time.
//
// The game draws in three colours, so one global palette holds every pixel
// exactly. Each frame after the first stores only the rectangle around what
// changed (a frame that changed nothing, one transparent pixel), and is
// left in place for the next one to draw over: a clip of ordinary play
// costs a kilobyte or so a frame.
//
// The bytes depend on nothing but the pictures given (no time, no name, no
// host), so the same frames make the same file in every build of the
// game, the browser's included.
class GifClip {
  public:
    // Takes the file's bytes in order as they are made. Returns an empty
    // string, or why it could not take them, which fails the clip.
    using Output = std::function<std::string(std::span<const std::uint8_t>)>;

    // A frame lasts 25 ms (platform::FramePeriodMs), two and a half
    // hundredths of a second, which a GIF cannot say: frames last 2 and 3
    // hundredths in turn, so the clip keeps the game's time to within 5 ms
    // over any length.
    static constexpr std::uint16_t EvenFrameDelayCs = 2;  // the 1st, 3rd, ... frame
    static constexpr std::uint16_t OddFrameDelayCs = 3;   // the 2nd, 4th, ... frame

    // A clip on a canvas of `canvasWidth` x `canvasHeight` pixels (the
    // largest window of its frames; a canvas with no area is made 1 x 1),
    // given pictures whose pixels are laid out as `layout` says.
    GifClip(int canvasWidth, int canvasHeight, platform::PixelLayout layout, Output output);
    ~GifClip();
    GifClip(const GifClip&) = delete;
    GifClip& operator=(const GifClip&) = delete;

    // Adds the next frame: `picture` (no pixels for a window with no area)
    // at the top left of the canvas, black around it. Returns an empty
    // string, or one line saying why the clip cannot go on; after a failure
    // every call fails the same way.
    std::string Frame(const platform::PixelBuffer& picture);
    // Ends the file. The same as Frame for what it returns.
    std::string Finish();

    [[nodiscard]] long long Frames() const { return frames_; }

  private:
    struct Encoder;
    // The canvas pixels a frame changed, both ends included (right below
    // left when none).
    struct Changed {
        int left, top, right, bottom;
    };

    // Opens the file and writes what comes before the first frame.
    std::string Start();
    // The canvas as `picture` leaves it, into next_.
    std::string Compose(const platform::PixelBuffer& picture);
    [[nodiscard]] Changed ChangedRectangle() const;
    std::string Failed(std::string line);
    std::string FailedInGiflib(int code);

    int canvasWidth_;
    int canvasHeight_;
    // The palette's index of each of the game's colours as a pixel of
    // `layout`, in palette order.
    std::array<std::uint32_t, 3> pixels_{};
    Output output_;
    std::unique_ptr<Encoder> encoder_;
    // The canvas as a decoder holds it after the last frame, as palette
    // indices; before the first, every pixel unknown.
    std::vector<std::uint8_t> canvas_;
    // The canvas as the frame being added leaves it.
    std::vector<std::uint8_t> next_;
    // One row of the rectangle being stored.
    std::vector<std::uint8_t> row_;
    long long frames_ = 0;
    std::string error_;
    bool finished_ = false;
};

}  // namespace ship::replay
