#include "platform/web/input_queue.h"

namespace platform {

void InputQueue::Key(bool down, Input input, std::int16_t code, std::int16_t shift) {
    waiting_.push_back({Kind::Key, down, input, code, shift});
}

void InputQueue::ReleaseAll() {
    waiting_.push_back({Kind::ReleaseAll, false, {}, 0, 0});
}

void InputQueue::PadGone(std::uint32_t slot) {
    // The slot goes in the input's number.
    waiting_.push_back({Kind::PadGone, false, {Input::Kind::Pad, slot}, 0, 0});
}

void InputQueue::UpdatePad(std::uint32_t slot, PadControls now, WindowEvents& events) {
    if (GameWindow* game = events.Game()) {
        pads_.Update(slot, now, events.Held(), *game);
    }
}

void InputQueue::Deliver(WindowEvents& events) {
    // Nothing is added while the game runs: the page's handlers run only
    // while the loop is paused in a yield.
    for (const Waiting& event : waiting_) {
        switch (event.kind) {
            case Kind::Key:
                events.Key(event.down, event.input, event.code, event.shift);
                break;
            case Kind::ReleaseAll:
                events.ReleaseAll(event.shift);
                pads_.Forget();
                break;
            case Kind::PadGone:
                UpdatePad(event.input.number, {}, events);
                break;
        }
    }
    waiting_.clear();
}

}  // namespace platform
