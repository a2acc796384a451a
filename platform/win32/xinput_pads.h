#pragma once

#include <windows.h>
#include <xinput.h>

#include <array>

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/pad_layout.h"

namespace platform {

// The controls an XInput pad's state holds, in the standard layout.
PadControls XInputControls(const XINPUT_GAMEPAD& pad);

// The XInput pads in slots 0 to 3, played as the keys they stand for. The
// library is loaded when the game starts, so a system without it (or
// without either of its two names) plays with the keys alone and the
// program needs no import library for it.
class XInputPads {
  public:
    XInputPads() = default;
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;
    ~XInputPads();

    // Finds the library: xinput1_4.dll, or the older xinput9_1_0.dll.
    void Load();
    // Looks at every pad once and hands on what changed since the last look;
    // a pad gone (pulled out) lets go of what it held. Called once a frame,
    // and only while the window has the focus: pads count only then, like
    // keys.
    void Poll(HeldKeys& keys, GameWindow& game);
    // The window lost the focus and the held keys let go of everything.
    void Forget() { pads_.Forget(); }

  private:
    using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
    // Asking for a slot with no pad in it can take the system a while, so
    // empty slots are looked at only every this many polls (about a second
    // of frames); a pad plugged in is taken that much later at most.
    static constexpr int PollsBetweenSearches = 40;

    HMODULE library_ = nullptr;
    GetStateFunction getState_ = nullptr;
    std::array<bool, XUSER_MAX_COUNT> connected_{};
    int pollsToSearch_ = 0;
    PolledPads pads_;
};

}  // namespace platform
