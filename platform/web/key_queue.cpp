#include "platform/web/key_queue.h"

namespace platform {

void KeyQueue::Press(Input input, std::int16_t code, std::int16_t shift) {
    waiting_.push_back({Kind::Press, input, code, shift});
}

void KeyQueue::Release(Input input, std::int16_t code, std::int16_t shift) {
    waiting_.push_back({Kind::Release, input, code, shift});
}

void KeyQueue::ReleaseAll() {
    waiting_.push_back({Kind::ReleaseAll, {}, 0, 0});
}

void KeyQueue::PadGone(std::uint32_t slot) {
    // The slot goes in the input's number.
    waiting_.push_back({Kind::PadGone, {Input::Kind::Pad, slot}, 0, 0});
}

void KeyQueue::UpdatePad(std::uint32_t slot, PadControls now, GameWindow& window) {
    pads_.Update(slot, now, held_, window);
}

void KeyQueue::Deliver(GameWindow& window) {
    // Nothing is added while the game runs: the page's handlers run only
    // while the loop is paused in a yield.
    for (const Waiting& event : waiting_) {
        switch (event.kind) {
            case Kind::Press:
                held_.Press(event.input, event.code, event.shift, window);
                break;
            case Kind::Release:
                held_.Release(event.input, event.code, event.shift, window);
                break;
            case Kind::ReleaseAll:
                held_.ReleaseAll(event.shift, window);
                pads_.Forget();
                break;
            case Kind::PadGone:
                pads_.Update(event.input.number, {}, held_, window);
                break;
        }
    }
    waiting_.clear();
}

}  // namespace platform
