/*
 * Turns browser gamepads of the standard mapping into the game's pad controls and hands them to
 * the input queue. Listen registers for pads coming and going: a disconnect queues PadGone for its
 * slot, while a connect waits for the next Poll. Poll samples every slot once and passes each
 * slot's controls to InputQueue::UpdatePad, a slot that cannot be read counting as holding
 * nothing.
 */
#include "platform/web/page_pads.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {
// Where the standard mapping puts the controls the game listens to.
constexpr int South = 0;
constexpr int East = 1;
constexpr int RightTrigger = 7;
constexpr int DPadUp = 12;
constexpr int DPadLeft = 14;
constexpr int DPadRight = 15;
constexpr int StickX = 0;
constexpr int StickY = 1;
}  // namespace

PadControls StandardPadControls(const EmscriptenGamepadEvent& pad) {
    PadControls held;
    // A disconnected pad or one of another mapping reports nothing held.
    if (pad.connected == 0 || std::strcmp(pad.mapping, "standard") != 0) {
        return held;
    }
    // Buttons or axes past what the pad reports read as released or centred.
    const auto pressed = [&pad](int button) {
        return button < pad.numButtons && pad.digitalButton[button] != 0;
    };
    const auto axis = [&pad](int which) { return which < pad.numAxes ? pad.axis[which] : 0.0; };
    held.Set(PadControl::DPadLeft, pressed(DPadLeft));
    held.Set(PadControl::DPadRight, pressed(DPadRight));
    held.Set(PadControl::DPadUp, pressed(DPadUp));
    held.Set(PadControl::South, pressed(South));
    held.Set(PadControl::East, pressed(East));
    const double x = axis(StickX);
    const double y = axis(StickY);
    // The sign picks the direction and PastHalfWay the amount, so one axis sets at most one side.
    held.Set(PadControl::StickLeft, x < 0 && PastHalfWay(x));
    held.Set(PadControl::StickRight, x > 0 && PastHalfWay(x));
    held.Set(PadControl::StickUp, y < 0 && PastHalfWay(y));
    held.Set(PadControl::RightTrigger,
             RightTrigger < pad.numButtons && PastHalfWay(pad.analogButton[RightTrigger]));
    return held;
}

void PagePads::Listen(InputQueue& inputs) {
    // Poll does nothing unless the connect listener was accepted.
    supported_ = emscripten_set_gamepadconnected_callback(&inputs, EM_TRUE, OnConnected) ==
                 EMSCRIPTEN_RESULT_SUCCESS;
    emscripten_set_gamepaddisconnected_callback(&inputs, EM_TRUE, OnDisconnected);
}

EM_BOOL PagePads::OnConnected(int /*type*/, const EmscriptenGamepadEvent* /*pad*/,
                              void* /*inputs*/) {
    return EM_FALSE;  // taken at the next look
}

EM_BOOL PagePads::OnDisconnected(int /*type*/, const EmscriptenGamepadEvent* pad, void* inputs) {
    // A negative index names no slot, so nothing is queued.
    if (pad->index >= 0) {
        static_cast<InputQueue*>(inputs)->PadGone(static_cast<std::uint32_t>(pad->index));
    }
    return EM_FALSE;
}

void PagePads::Poll(InputQueue& inputs, WindowEvents& events) {
    if (!supported_ || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int slots = emscripten_get_num_gamepads();
    for (int slot = 0; slot < slots; ++slot) {
        EmscriptenGamepadEvent pad{};
        PadControls held;
        if (emscripten_get_gamepad_status(slot, &pad) == EMSCRIPTEN_RESULT_SUCCESS) {
            held = StandardPadControls(pad);
        }
        inputs.UpdatePad(static_cast<std::uint32_t>(slot), held, events);
    }
}

}  // namespace platform
