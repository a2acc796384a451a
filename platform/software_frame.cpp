#include "platform/software_frame.h"

#include <cstddef>

namespace platform {

void SoftwareFrame::Clear(int width, int height) {
    if (width <= 0 || height <= 0) {
        Drop();
        return;
    }
    if (frame_.pixels != own_.data() || frame_.width != width || frame_.height != height) {
        own_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        frame_ = {own_.data(), width, height, width};
    }
    Clear();
}

void SoftwareFrame::DrawInto(const PixelBuffer& target, PixelLayout layout) {
    frame_ = target;
    SetLayout(layout);
}

void SoftwareFrame::Clear() {
    if (frame_.pixels != nullptr) {
        FillPixels(frame_, Pixel(Background));
    }
}

void SoftwareFrame::SetLayout(PixelLayout layout) {
    layout_ = layout;
    lastColour_ = Background;
    lastPixel_ = layout.Pixel(Background);
}

}  // namespace platform
