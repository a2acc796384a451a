/*
 * Resizes the pixel store only when the frame's size changes, then fills every pixel with the
 * background.
 */
#include "platform/web/canvas_frame.h"

#include <cstddef>

namespace platform {

void CanvasFrame::Clear(int width, int height) {
    if (frame_.width != width || frame_.height != height) {
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        frame_ = {pixels_.data(), width, height, width};
    }
    FillPixels(frame_, Pixel(Background));
}

}  // namespace platform
