/*
 * Turns the backend's presses and releases into the game's key events through one list of held
 * inputs, each paired with its code. Press and Release look an input up there so repeats and
 * key-ups use the code it went down with, while ReleaseAll and ReleaseRange empty it.
 */
#include "platform/held_keys.h"

#include <algorithm>
#include <bitset>
#include <cstddef>

namespace platform {

void HeldKeys::Press(Input input, std::int16_t code, std::int16_t shift, GameWindow& game) {
    const auto held = std::find_if(held_.begin(), held_.end(),
                                   [input](const Held& h) { return h.input == input; });
    // A held input repeats: the game hears the code it went down with, not the one given now.
    if (held != held_.end()) {
        game.Form_KeyDown(held->code, shift);
        return;
    }
    if (IsCode(code)) {
        held_.push_back({input, code});
        game.Form_KeyDown(code, shift);
    }
}

void HeldKeys::Release(Input input, std::int16_t code, std::int16_t shift, GameWindow& game) {
    const auto held = std::find_if(held_.begin(), held_.end(),
                                   [input](const Held& h) { return h.input == input; });
    if (held != held_.end()) {
        code = held->code;
        held_.erase(held);
    }
    // The key-up waits while another input still holds the code, as when left Ctrl comes up with
    // right Ctrl still down.
    if (IsCode(code) && !Holds(code)) {
        game.Form_KeyUp(code, shift);
    }
}

void HeldKeys::ReleaseAll(std::int16_t shift, GameWindow& game) {
    // Only codes 1 to 255 are ever held, so the bitset gathers each code once however many inputs
    // hold it, and the loop emits them in code order.
    std::bitset<LastCode + 1> codes;
    for (const Held& held : held_) {
        codes.set(static_cast<std::size_t>(held.code));
    }
    // Forgotten before the game hears of any, so that it finds nothing held
    // whatever it does meanwhile.
    held_.clear();
    for (std::int16_t code = FirstCode; code <= LastCode; ++code) {
        if (codes.test(static_cast<std::size_t>(code))) {
            game.Form_KeyUp(code, shift);
        }
    }
}

void HeldKeys::ReleaseRange(Input::Kind kind, std::uint32_t first, std::uint32_t last,
                            std::int16_t shift, GameWindow& game) {
    // Copied out first because Release erases from held_, which would invalidate the loop's
    // iterators.
    std::vector<Held> leaving;
    for (const Held& held : held_) {
        if (held.input.kind == kind && held.input.number >= first && held.input.number <= last) {
            leaving.push_back(held);
        }
    }
    for (const Held& held : leaving) {
        Release(held.input, held.code, shift, game);
    }
}

bool HeldKeys::Holds(std::int16_t code) const {
    return std::any_of(held_.begin(), held_.end(),
                       [code](const Held& h) { return h.code == code; });
}

}  // namespace platform
