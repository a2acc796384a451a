#include "bench/frame_stepping_runtime.h"

#include "game/frm_ship.h"
#include "platform/close_as_player.h"

namespace ship {

namespace bench {

int FrameSteppingRuntime::Run(platform::GameWindow& window) {
    window_ = &window;
    const int status = ForwardingRuntime::Run(window);
    window_ = nullptr;
    return status;
}

void FrameSteppingRuntime::PumpEvents() {
    ForwardingRuntime::PumpEvents();
    // The loop's first pass comes before any frame is due; every pass after
    // it has run one.
    if (pumps_++ > 0) {
        ++frames_;
        if (!closed_ && !another_()) {
            closed_ = platform::CloseAsPlayer(*window_);
        }
    }
    clock_ += platform::FramePeriodMs;
}

}  // namespace bench

}  // namespace ship
