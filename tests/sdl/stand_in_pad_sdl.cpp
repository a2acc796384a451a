// A stand-in pad for the SDL build's real-window tests, linked into test
// builds of the game whose calls to SDL_PollEvent come here instead
// (-Wl,--wrap=SDL_PollEvent): before each, it makes SDL's virtual game
// controllers what the file named by SHIP_TEST_PADS describes
// (fixtures/stand_in_pad.h), attaching one for a pad plugged in,
// setting its buttons and axes, and detaching it when the pad is pulled
// out; then SDL polls as usual. The game finds these controllers the way it
// finds real ones.
#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>

#include "fixtures/stand_in_pad.h"

namespace {

using ship::test::StandInPad;

// The file is looked at no more often than this: the game polls for events
// in a tight loop.
constexpr Uint32 LookEveryMs = 2;

struct Slot {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

struct StandIn {
    std::string path;
    std::string text;
    std::array<Slot, ship::test::StandInSlots> slots;
    Uint32 lastLook = 0;
    bool looked = false;
};

StandIn& State() {
    static StandIn state = [] {
        StandIn fresh;
        const char* path = std::getenv(ship::test::StandInPadsVariable);
        fresh.path = path == nullptr ? "" : path;
        return fresh;
    }();
    return state;
}

void Attach(Slot& slot) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "stand-in pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    slot.joystick = device < 0 ? nullptr : SDL_JoystickOpen(device);
    if (slot.joystick == nullptr) {
        SDL_Log("stand-in pad: cannot attach a virtual controller: %s", SDL_GetError());
        return;
    }
    slot.id = SDL_JoystickInstanceID(slot.joystick);
}

void Detach(Slot& slot) {
    SDL_JoystickClose(slot.joystick);
    slot.joystick = nullptr;
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == slot.id) {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    }
    slot.id = -1;
}

Sint16 Clamp(int value) {
    return static_cast<Sint16>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

void Drive(SDL_Joystick* joystick, const StandInPad& pad) {
    const struct {
        SDL_GameControllerButton button;
        unsigned bit;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ship::test::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ship::test::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ship::test::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ship::test::PadRight},
        {SDL_CONTROLLER_BUTTON_A, ship::test::PadSouth},
        {SDL_CONTROLLER_BUTTON_B, ship::test::PadEast},
    };
    for (const auto& b : buttons) {
        SDL_JoystickSetVirtualButton(joystick, b.button, (pad.buttons & b.bit) != 0 ? 1 : 0);
    }
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, Clamp(pad.lx));
    // The file's up is positive, SDL's negative.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, Clamp(-pad.ly));
    // A virtual controller's trigger runs over the joystick axis's whole
    // range: -32768 is let go, 32767 pulled all the way.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               Clamp(-32768 + pad.rt * 65535 / 255));
}

void Look() {
    StandIn& state = State();
    if (state.path.empty() || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (state.looked && now - state.lastLook < LookEveryMs) {
        return;
    }
    state.looked = true;
    state.lastLook = now;
    std::string text = ship::test::ReadStandInFile(state.path);
    if (text == state.text) {
        return;
    }
    state.text = std::move(text);
    const auto pads = ship::test::ParseStandInPads(state.text, state.path);
    for (std::size_t i = 0; i < pads.size(); ++i) {
        Slot& slot = state.slots[i];
        if (!pads[i] && slot.joystick != nullptr) {
            Detach(slot);
        }
        if (pads[i] && slot.joystick == nullptr) {
            Attach(slot);
        }
        if (pads[i] && slot.joystick != nullptr) {
            Drive(slot.joystick, *pads[i]);
        }
    }
}

}  // namespace

// The linker's names for the call wrapped and the real one.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" int __real_SDL_PollEvent(SDL_Event* event);

extern "C" int __wrap_SDL_PollEvent(SDL_Event* event) {
    Look();
    return __real_SDL_PollEvent(event);
}
// NOLINTEND(bugprone-reserved-identifier)
