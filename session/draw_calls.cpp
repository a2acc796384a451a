#include "session/draw_calls.h"

namespace platform {

std::string PictureTooLarge(int width, int height) {
    if (static_cast<std::int64_t>(width) * height <= MaxPictureArea) {
        return {};
    }
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels is more than a picture may have (" + std::to_string(MaxPictureArea) + ")";
}

void PaintFrame(SoftwareFrame& picture, int width, int height, std::span<const DrawCall> calls) {
    // A frame starts with its clear; one kept without it (never, from the
    // game) still starts from background rather than from the last picture.
    picture.Clear(width, height);
    for (const DrawCall& call : calls) {
        switch (call.kind) {
            case DrawCall::Kind::Clear:
                picture.Clear();
                break;
            case DrawCall::Kind::Line:
                picture.Line(call.a, call.b, call.c, call.d, call.colour);
                break;
            case DrawCall::Kind::Circle:
                picture.Circle(call.a, call.b, call.c, call.colour);
                break;
        }
    }
}

}  // namespace platform
