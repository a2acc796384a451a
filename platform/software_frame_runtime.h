#pragma once

#include "game/runtime.h"
#include "platform/software_frame.h"

namespace platform {

// A runtime that draws each frame in memory with the shared raster and puts
// it on screen whole, at the PumpEvents after the game drew it: the game's
// loop has finished the frame by then, so the window never shows half of
// one. A backend derives from it and adds only what its system decides: how
// a finished frame goes on screen (PutOnScreen), how the system's events are
// taken (TakeEvents), the client area's size (SetClientSize) and, where the
// frame is drawn somewhere other than pixels of its own, how one starts
// (StartFrame).
class SoftwareFrameRuntime : public Runtime {
  public:
    explicit SoftwareFrameRuntime(PixelLayout layout) : frame_(layout) {}

    void ClearWindow() final {
        frameDrawn_ = true;
        framePending_ = StartFrame(frame_);
    }
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) final {
        frame_.Line(x1, y1, x2, y2, colour);
    }
    void DrawCircle(float x, float y, float radius, Colour colour) final {
        frame_.Circle(x, y, radius, colour);
    }
    float ClientWidth() final { return static_cast<float>(width_); }
    float ClientHeight() final { return static_cast<float>(height_); }
    // Puts the frame drawn since the last PumpEvents on screen, then takes
    // the system's events.
    void PumpEvents() final;

  protected:
    // Starts a frame in `frame`, all background: by default one of its own
    // at the client area's size. Returns whether the frame will have
    // anything to put on screen.
    virtual bool StartFrame(SoftwareFrame& frame);
    // Puts a finished frame on screen.
    virtual void PutOnScreen(const SoftwareFrame& frame) = 0;
    // Takes the system's events and hands them to the game. `frameDrawn`:
    // the game drew a frame since the last PumpEvents (whether or not it had
    // anything to put on screen), so once a frame is the time for anything
    // done once a frame.
    virtual void TakeEvents(bool frameDrawn) = 0;

    // The client area, in game pixels.
    void SetClientSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

    [[nodiscard]] SoftwareFrame& Frame() { return frame_; }
    [[nodiscard]] const SoftwareFrame& Frame() const { return frame_; }

  private:
    SoftwareFrame frame_;
    int width_ = StartClientWidth;
    int height_ = StartClientHeight;
    bool frameDrawn_ = false;
    bool framePending_ = false;
};

}  // namespace platform
