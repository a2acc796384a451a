// SDL's keys to the Windows virtual-key codes the game knows and to the
// physical keys that hold them, and its surfaces' pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <ios>
#include <optional>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pixels.h"
#include "platform/software_frame.h"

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
    EXPECT_EQ(ModifierBits(KMOD_NONE), 0);
    EXPECT_EQ(ModifierBits(KMOD_LSHIFT), 1);
    EXPECT_EQ(ModifierBits(KMOD_RCTRL), 2);
    EXPECT_EQ(ModifierBits(KMOD_LALT), 4);
    EXPECT_EQ(ModifierBits(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT), 7);
    // Lock keys are not modifiers here.
    EXPECT_EQ(ModifierBits(KMOD_NUM | KMOD_CAPS), 0);
}

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    return key;
}

TEST(SdlKeys, AKeyIsItsPhysicalKeyWhateverItMeans) {
    // The keypad's 4 with NumLock off and on: one key.
    EXPECT_EQ(KeyOf(Keysym(SDL_SCANCODE_KP_4, SDLK_KP_4)),
              KeyOf(Keysym(SDL_SCANCODE_KP_4, SDLK_LEFT)));
    // The arrow beside it means the same and is another key.
    EXPECT_NE(KeyOf(Keysym(SDL_SCANCODE_KP_4, SDLK_KP_4)),
              KeyOf(Keysym(SDL_SCANCODE_LEFT, SDLK_LEFT)));
    EXPECT_NE(KeyOf(Keysym(SDL_SCANCODE_LCTRL, SDLK_LCTRL)),
              KeyOf(Keysym(SDL_SCANCODE_RCTRL, SDLK_RCTRL)));
    // Keys with no scancode are told apart by what they mean, and from the
    // keys that have one.
    EXPECT_NE(KeyOf(Keysym(SDL_SCANCODE_UNKNOWN, SDLK_a)),
              KeyOf(Keysym(SDL_SCANCODE_UNKNOWN, SDLK_b)));
    EXPECT_EQ(KeyOf(Keysym(SDL_SCANCODE_UNKNOWN, SDLK_a)),
              KeyOf(Keysym(SDL_SCANCODE_UNKNOWN, SDLK_a)));
    EXPECT_NE(KeyOf(Keysym(SDL_SCANCODE_UNKNOWN, static_cast<SDL_Keycode>(SDL_SCANCODE_A))),
              KeyOf(Keysym(SDL_SCANCODE_A, SDLK_a)));
}

// The frame is drawn straight into the window surface, whose layout the
// display chooses: every 32-bit layout gets the colour SDL itself would.
TEST(SdlPixels, TheFrameWritesThePixelSdlMapsEachColourTo) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_XBGR8888,
                              SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888};
    const Colour colours[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x563412};
    for (const Uint32 id : formats) {
        SDL_PixelFormat* format = SDL_AllocFormat(id);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(id);
        const PixelLayout layout = SurfaceLayout(*format);
        for (const Colour colour : colours) {
            const auto red = static_cast<Uint8>(colour & 0xFFU);
            const auto green = static_cast<Uint8>((colour >> 8U) & 0xFFU);
            const auto blue = static_cast<Uint8>((colour >> 16U) & 0xFFU);
            EXPECT_EQ(layout.Pixel(colour), SDL_MapRGB(format, red, green, blue))
                << SDL_GetPixelFormatName(id) << ", colour " << std::hex << colour;
        }
        SDL_FreeFormat(format);
    }
}

}  // namespace

}  // namespace platform
