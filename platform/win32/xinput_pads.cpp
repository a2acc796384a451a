/*
 * Turns XInput pad states into the game's pad controls and hands them on once a frame. Load looks
 * up XInputGetState in a library at run time, and Poll does nothing until that has worked. Poll
 * reads every connected slot on each call, but reads empty slots only when its countdown runs out.
 * Each slot's controls go to pads_ together with the held keys and the game.
 */
#include "platform/win32/xinput_pads.h"

#include <cstdint>

namespace platform {
namespace {
// Sticks run from -32768 to 32767, up being positive; triggers from 0 to 255.
constexpr double StickTravel = 32768.0;
constexpr double TriggerTravel = 255.0;
}  // namespace

PadControls XInputControls(const XINPUT_GAMEPAD& pad) {
    PadControls held;
    const auto button = [&pad](WORD bit) { return (pad.wButtons & bit) != 0; };
    held.Set(PadControl::DPadLeft, button(XINPUT_GAMEPAD_DPAD_LEFT));
    held.Set(PadControl::DPadRight, button(XINPUT_GAMEPAD_DPAD_RIGHT));
    held.Set(PadControl::DPadUp, button(XINPUT_GAMEPAD_DPAD_UP));
    held.Set(PadControl::South, button(XINPUT_GAMEPAD_A));
    held.Set(PadControl::East, button(XINPUT_GAMEPAD_B));
    // Dividing by 32768 puts an axis between -1 and just under 1. The sign picks left or right, so
    // one axis sets at most one of its two controls.
    const double x = pad.sThumbLX / StickTravel;
    const double y = pad.sThumbLY / StickTravel;
    held.Set(PadControl::StickLeft, x < 0 && PastHalfWay(x));
    held.Set(PadControl::StickRight, x > 0 && PastHalfWay(x));
    held.Set(PadControl::StickUp, y > 0 && PastHalfWay(y));
    held.Set(PadControl::RightTrigger, PastHalfWay(pad.bRightTrigger / TriggerTravel));
    return held;
}

XInputPads::~XInputPads() {
    if (library_ != nullptr) {
        FreeLibrary(library_);
    }
}

void XInputPads::Load() {
    // If a library loads but lacks the function, it is freed and the next name is tried. If
    // neither works, getState_ stays null.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        library_ = LoadLibraryW(name);
        if (library_ == nullptr) {
            continue;
        }
        // Through a pointer to a function of no arguments, the neutral type
        // a function pointer may be cast from and back.
        const auto function =
            reinterpret_cast<void (*)()>(GetProcAddress(library_, "XInputGetState"));
        if (function != nullptr) {
            getState_ = reinterpret_cast<GetStateFunction>(function);
            return;
        }
        FreeLibrary(library_);
        library_ = nullptr;
    }
}

void XInputPads::Poll(HeldKeys& keys, GameWindow& game) {
    if (getState_ == nullptr) {
        return;
    }
    // The countdown starts at 0, so the first poll searches and resets it to 40. The following
    // searches come on polls 42, 83 and so on.
    const bool search = pollsToSearch_ == 0;
    pollsToSearch_ = search ? PollsBetweenSearches : pollsToSearch_ - 1;
    for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
        if (!connected_[slot] && !search) {
            continue;
        }
        XINPUT_STATE state{};
        // A failed read marks the slot empty, and it is skipped until the next search.
        connected_[slot] = getState_(slot, &state) == ERROR_SUCCESS;
        // A pad not there (never was, or pulled out) holds nothing.
        const PadControls held = connected_[slot] ? XInputControls(state.Gamepad) : PadControls{};
        pads_.Update(static_cast<std::uint32_t>(slot), held, keys, game);
    }
}

}  // namespace platform
