#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime.h"

// What the game hears of the player's keys, the same on every backend: the
// backend says which of its inputs went down or up and with which Windows
// virtual-key code, and the game gets its key events from here.
namespace platform {

// The Shift argument of the key handlers: 1 Shift, 2 Ctrl, 4 Alt, from
// whether each is held as the backend's system reports it.
constexpr std::int16_t ShiftBits(bool shift, bool ctrl, bool alt) {
    return static_cast<std::int16_t>((shift ? 1 : 0) | (ctrl ? 2 : 0) | (alt ? 4 : 0));
}

// One thing the player holds down to give the game a key: a physical key of
// the keyboard, a control on a touch screen, a button of a gamepad. Each kind
// numbers its own, as the backend's system does.
struct Input {
    enum class Kind : std::uint8_t { Key, Touch, Pad };

    Kind kind = Kind::Key;
    std::uint32_t number = 0;

    friend constexpr bool operator==(const Input&, const Input&) = default;
};

constexpr Input KeyInput(std::uint32_t number) {
    return {Input::Kind::Key, number};
}

// The keys the game has been told are down, and which inputs hold each.
//
// A press gives the game a key-down every time, a held input's repeats
// included: the game counts a held key once however often it hears of it.
// An input holds the code it went down with until it comes up, and its
// repeats and its key-up carry that code even if what the input means
// changed meanwhile (NumLock toggled, the layout switched), so the key-up
// always clears what the key-down set. Several inputs may hold the same
// code (both Ctrl keys, a key and a pad button): the game gets the key-up
// only when the last of them lets go.
//
// Codes are 1 to 255; 0 means the input has no code the game could know,
// and so does any other value: nothing is delivered for them.
class HeldKeys {
  public:
    static constexpr std::int16_t FirstCode = 1;
    static constexpr std::int16_t LastCode = 255;

    // `input` went down (or repeats) meaning `code` as things stand now.
    void Press(Input input, std::int16_t code, std::int16_t shift, GameWindow& game);
    // `input` came up meaning `code` as things stand now. An input that was
    // not held (it went down before the window had the keyboard) gives its
    // key-up with `code`, unless another input holds that code.
    void Release(Input input, std::int16_t code, std::int16_t shift, GameWindow& game);
    // The keyboard has gone elsewhere (the window lost the focus, the page
    // was hidden) and no key-ups will come: every held code gets its key-up
    // now, once, in code order, and nothing is held any more.
    void ReleaseAll(std::int16_t shift, GameWindow& game);
    // Every held input of `kind` numbered `first` to `last` comes up, as if
    // each let go on its own: a gamepad pulled out lets go of what it held.
    void ReleaseRange(Input::Kind kind, std::uint32_t first, std::uint32_t last, std::int16_t shift,
                      GameWindow& game);

  private:
    struct Held {
        Input input;
        std::int16_t code;
    };

    static bool IsCode(std::int16_t code) { return code >= FirstCode && code <= LastCode; }
    // Whether any input holds `code`.
    [[nodiscard]] bool Holds(std::int16_t code) const;

    // Few inputs are ever down at once: a short list, searched in order.
    std::vector<Held> held_;
};

}  // namespace platform
