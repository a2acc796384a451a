// SDL's keys to the Windows virtual-key codes the game knows, and the rule
// that a key's key-up carries the code its key-down did.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/sdl_keys.h"

namespace platform {

namespace {

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::optional<std::int16_t> numLockOff;
    std::optional<std::int16_t> numLockOn;
};

TEST(SdlKeys, KeysToVirtualKeyCodes) {
    const KeyCase cases[] = {
        // The game's own keys, and NumLock changes nothing for them.
        {"left arrow", SDLK_LEFT, 37, 37},
        {"up arrow", SDLK_UP, 38, 38},
        {"right arrow", SDLK_RIGHT, 39, 39},
        {"down arrow", SDLK_DOWN, 40, 40},
        {"left Ctrl", SDLK_LCTRL, 17, 17},
        {"right Ctrl", SDLK_RCTRL, 17, 17},
        // The keypad: the keys printed beside the digits without NumLock,
        // the digits with it.
        {"keypad 4", SDLK_KP_4, 37, 100},
        {"keypad 8", SDLK_KP_8, 38, 104},
        {"keypad 6", SDLK_KP_6, 39, 102},
        {"keypad 2", SDLK_KP_2, 40, 98},
        {"keypad 7", SDLK_KP_7, 36, 103},
        {"keypad 9", SDLK_KP_9, 33, 105},
        {"keypad 1", SDLK_KP_1, 35, 97},
        {"keypad 3", SDLK_KP_3, 34, 99},
        {"keypad 0", SDLK_KP_0, 45, 96},
        {"keypad 5", SDLK_KP_5, 12, 101},
        {"keypad decimal point", SDLK_KP_PERIOD, 46, 110},
        // Keypad keys NumLock does not switch.
        {"keypad Enter", SDLK_KP_ENTER, 13, 13},
        {"keypad plus", SDLK_KP_PLUS, 107, 107},
        {"keypad divide", SDLK_KP_DIVIDE, 111, 111},
        // The runs of letters, digits and function keys, at both ends.
        {"a", SDLK_a, 65, 65},
        {"z", SDLK_z, 90, 90},
        {"0", SDLK_0, 48, 48},
        {"9", SDLK_9, 57, 57},
        {"F1", SDLK_F1, 112, 112},
        {"F12", SDLK_F12, 123, 123},
        {"Delete", SDLK_DELETE, 46, 46},
        // Keys with no code the game could know.
        {"F13", SDLK_F13, std::nullopt, std::nullopt},
        {"mute", SDLK_MUTE, std::nullopt, std::nullopt},
        {"unknown", SDLK_UNKNOWN, std::nullopt, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyCode(c.key, false), c.numLockOff) << c.name << ", NumLock off";
        EXPECT_EQ(VirtualKeyCode(c.key, true), c.numLockOn) << c.name << ", NumLock on";
    }
}

TEST(SdlKeys, ShiftBitsFromEitherSideOfEachModifier) {
    EXPECT_EQ(ShiftBits(KMOD_NONE), 0);
    EXPECT_EQ(ShiftBits(KMOD_LSHIFT), 1);
    EXPECT_EQ(ShiftBits(KMOD_RCTRL), 2);
    EXPECT_EQ(ShiftBits(KMOD_LALT), 4);
    EXPECT_EQ(ShiftBits(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT), 7);
    // Lock keys are not modifiers here.
    EXPECT_EQ(ShiftBits(KMOD_NUM | KMOD_CAPS), 0);
}

// One key event as SDL reports it, and the code the game should get.
struct Step {
    bool down;
    SDL_Scancode key;
    std::optional<std::int16_t> meant;      // the key's code as things stand now
    std::optional<std::int16_t> delivered;  // what the game hears
};

struct HeldCase {
    const char* name;
    std::vector<Step> steps;
};

TEST(SdlKeys, AKeyUpCarriesTheCodeItsKeyDownDid) {
    constexpr SDL_Scancode Pad4 = SDL_SCANCODE_KP_4;
    constexpr SDL_Scancode Pad8 = SDL_SCANCODE_KP_8;
    constexpr std::int16_t Left = 37;
    constexpr std::int16_t Up = 38;
    constexpr std::int16_t Digit4 = 100;
    constexpr std::int16_t Digit8 = 104;
    const HeldCase cases[] = {
        {"pressed and released", {{true, Pad4, Left, Left}, {false, Pad4, Left, Left}}},
        {"NumLock turned on while held", {{true, Pad4, Left, Left}, {false, Pad4, Digit4, Left}}},
        {"NumLock turned off while held",
         {{true, Pad4, Digit4, Digit4}, {false, Pad4, Left, Digit4}}},
        {"repeats keep the code of the press",
         {{true, Pad4, Left, Left}, {true, Pad4, Digit4, Left}, {false, Pad4, Digit4, Left}}},
        {"the next press takes the code as it stands then",
         {{true, Pad4, Left, Left},
          {false, Pad4, Digit4, Left},
          {true, Pad4, Digit4, Digit4},
          {false, Pad4, Digit4, Digit4}}},
        {"two keys each keep their own",
         {{true, Pad4, Left, Left},
          {true, Pad8, Digit8, Digit8},
          {false, Pad4, Digit4, Left},
          {false, Pad8, Up, Digit8}}},
        {"a key pressed before the window had the keyboard", {{false, Pad8, Up, Up}}},
        {"a key with no code stays without one",
         {{true, SDL_SCANCODE_F13, std::nullopt, std::nullopt},
          {false, SDL_SCANCODE_F13, std::nullopt, std::nullopt}}},
        {"keys without a scancode are not remembered",
         {{true, SDL_SCANCODE_UNKNOWN, 65, 65}, {false, SDL_SCANCODE_UNKNOWN, 66, 66}}},
    };
    for (const HeldCase& c : cases) {
        HeldKeys held;
        int index = 0;
        for (const Step& step : c.steps) {
            const auto code =
                step.down ? held.Press(step.key, step.meant) : held.Release(step.key, step.meant);
            EXPECT_EQ(code, step.delivered) << c.name << ", event " << index;
            ++index;
        }
        // Nothing is left held once every key is up.
        std::vector<std::int16_t> left;
        held.ReleaseAll([&left](std::int16_t code) { left.push_back(code); });
        EXPECT_TRUE(left.empty()) << c.name;
    }
}

TEST(SdlKeys, LosingTheKeyboardReleasesEachHeldKeyOnce) {
    HeldKeys held;
    held.Press(SDL_SCANCODE_KP_4, 37);
    held.Press(SDL_SCANCODE_LCTRL, 17);
    held.Press(SDL_SCANCODE_UP, 38);
    held.Release(SDL_SCANCODE_UP, 38);
    std::vector<std::int16_t> released;
    held.ReleaseAll([&released](std::int16_t code) { released.push_back(code); });
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::int16_t>{17, 37}));
    // Their key-ups, when SDL sends them too, find nothing held and pass on
    // as they are; a second release of everything finds nothing.
    EXPECT_EQ(held.Release(SDL_SCANCODE_KP_4, 100), std::optional<std::int16_t>(100));
    released.clear();
    held.ReleaseAll([&released](std::int16_t code) { released.push_back(code); });
    EXPECT_TRUE(released.empty());
}

}  // namespace

}  // namespace platform
