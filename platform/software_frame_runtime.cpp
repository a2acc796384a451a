/*
 * PumpEvents reads and clears both flags before TakeEvents, so each drawn frame is shown and
 * reported once.
 */
#include "platform/software_frame_runtime.h"

namespace platform {

void SoftwareFrameRuntime::PumpEvents() {
    if (framePending_) {
        PutOnScreen(frame_);
    }
    const bool frameDrawn = frameDrawn_;
    framePending_ = false;
    frameDrawn_ = false;
    TakeEvents(frameDrawn);
}

bool SoftwareFrameRuntime::StartFrame(SoftwareFrame& frame) {
    frame.Clear(width_, height_);
    return frame.HasPixels();
}

}  // namespace platform
