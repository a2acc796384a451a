/*
 * Turns SDL keyboard events into the three things the game's key handling takes: a Windows
 * virtual-key code for what the key means, the Shift argument from the modifier state, and an
 * Input naming the physical key. VirtualKeyCode tries, in turn, the letter and digit runs, the
 * NumLock-dependent keypad table, the function-key run and the named-key table. A key that none of
 * them holds gets no code.
 */
#include "platform/sdl/sdl_keys.h"

namespace platform {
namespace {

// One entry of NamedKeys. Left and right versions of a key share a code, as do Return and keypad
// Enter, so a code may appear twice but each SDL key only once.
struct KeyPair {
    SDL_Keycode key;
    std::int16_t code;
};

// Keys outside the letter, digit and function-key runs.
constexpr KeyPair NamedKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
    {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},          {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},           {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},          {SDLK_APPLICATION, 93},
    {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},        {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},       {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// The keypad's keys that NumLock switches: the code with NumLock on, and
// with it off.
struct KeypadKey {
    SDL_Keycode key;
    std::int16_t numLockOn;
    std::int16_t numLockOff;
};

constexpr KeypadKey KeypadKeys[] = {
    {SDLK_KP_0, 96, 45},  {SDLK_KP_1, 97, 35},  {SDLK_KP_2, 98, 40},       {SDLK_KP_3, 99, 34},
    {SDLK_KP_4, 100, 37}, {SDLK_KP_5, 101, 12}, {SDLK_KP_6, 102, 39},      {SDLK_KP_7, 103, 36},
    {SDLK_KP_8, 104, 38}, {SDLK_KP_9, 105, 33}, {SDLK_KP_PERIOD, 110, 46},
};

}  // namespace

std::optional<std::int16_t> VirtualKeyCode(SDL_Keycode key, bool numLock) {
    // Windows codes of letters and digits are their upper-case characters.
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's letter and digit keycodes are their lower-case characters in one unbroken run, so
        // the offset from the first gives the code. SDLK_z, for example, is 'A' + 25, which is 90.
        return static_cast<std::int16_t>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<std::int16_t>('0' + (key - SDLK_0));
    }
    for (const KeypadKey& keypad : KeypadKeys) {
        if (keypad.key == key) {
            // Keypad 4 gives 100 with NumLock on and 37 with it off.
            return numLock ? keypad.numLockOn : keypad.numLockOff;
        }
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // F1 to F12 form one run in SDL, so F12 gives 112 + 11, which is 123. F13 lies past the
        // run and falls through to no code.
        return static_cast<std::int16_t>(112 + (key - SDLK_F1));
    }
    for (const KeyPair& pair : NamedKeys) {
        if (pair.key == key) {
            return pair.code;
        }
    }
    return std::nullopt;
}

std::int16_t ModifierBits(Uint16 mod) {
    // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right bits, and KMOD_NUM and
    // KMOD_CAPS belong to none of them.
    return ShiftBits((mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
}

Input KeyOf(const SDL_Keysym& key) {
    // Scancodes are below 512 and keycodes are not negative: the top bit
    // keeps the two apart.
    constexpr std::uint32_t ByKeycode = 0x80000000U;
    // The unknown scancode 0 is shared by every key SDL cannot place, so those keys, and any
    // scancode out of range, are told apart by their keycode instead. Keycode 97 arriving with
    // scancode 0, for example, becomes 0x80000061.
    if (key.scancode > SDL_SCANCODE_UNKNOWN && key.scancode < SDL_NUM_SCANCODES) {
        return KeyInput(static_cast<std::uint32_t>(key.scancode));
    }
    return KeyInput(ByKeycode | static_cast<std::uint32_t>(key.sym));
}

}  // namespace platform
