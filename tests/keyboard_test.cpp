// Key events to key-held flags, through the window's real handlers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frm_ship.h"
#include "session/scripted_runtime.h"

namespace ship {

namespace {

// The only codes frmShip reacts to: the turn keys, the thrust key and the fire key.
constexpr std::int16_t Left = 37;
constexpr std::int16_t Up = 38;
constexpr std::int16_t Right = 39;
constexpr std::int16_t Ctrl = 17;

struct KeyEvent {
    bool down;
    std::int16_t code;
};

// The events are fed in order, and the four fields are the flags expected once all of them have
// been handled.
struct KeyCase {
    const char* name;
    std::vector<KeyEvent> events;
    Flag left, right, thrust, fire;
};

// Only one turn key counts at a time. Pressing the other turn key while one is held is ignored,
// and releasing the held one clears both, so the other key needs a fresh press to count. Unrelated
// codes, including 0, -1 and 32767, neither set nor clear any flag.
TEST(Keyboard, KeySequencesSetAndClearTheFlags) {
    constexpr Flag T = FlagTrue;
    constexpr Flag F = FlagFalse;
    const KeyCase cases[] = {
        {"left held", {{true, Left}}, T, F, F, F},
        {"right held", {{true, Right}}, F, T, F, F},
        {"left released", {{true, Left}, {false, Left}}, F, F, F, F},
        {"left while right held is dropped", {{true, Right}, {true, Left}}, F, T, F, F},
        {"right while left held is dropped", {{true, Left}, {true, Right}}, T, F, F, F},
        {"releasing the first of two leaves neither",
         {{true, Right}, {true, Left}, {false, Right}},
         F,
         F,
         F,
         F},
        {"the other turn key counts again after a new press",
         {{true, Right}, {true, Left}, {false, Right}, {true, Left}},
         T,
         F,
         F,
         F},
        {"repeated key-downs change nothing more",
         {{true, Up}, {true, Up}, {true, Up}},
         F,
         F,
         T,
         F},
        {"thrust, fire and a turn together", {{true, Up}, {true, Ctrl}, {true, Left}}, T, F, T, T},
        {"fire released", {{true, Up}, {true, Ctrl}, {false, Ctrl}}, F, F, T, F},
        {"other keys do nothing",
         {{true, 40}, {true, 16}, {true, 65}, {true, 0}, {true, -1}, {true, 32767}},
         F,
         F,
         F,
         F},
        {"other keys' releases clear nothing",
         {{true, Left}, {true, Up}, {true, Ctrl}, {false, 40}, {false, 16}, {false, 18}},
         T,
         F,
         T,
         T},
        {"a release without a press is harmless", {{false, Right}, {false, Ctrl}}, F, F, F, F},
    };
    for (const KeyCase& c : cases) {
        // A new runtime and window for every case, so the flags start cleared.
        platform::ScriptedRuntime runtime(0, {});
        frmShip window(runtime);
        for (const KeyEvent& event : c.events) {
            // The modifier bits are not looked at.
            if (event.down) {
                // A shift value of 3 throughout checks that the modifier bits do not affect the
                // result.
                window.Form_KeyDown(event.code, 3);
            } else {
                window.Form_KeyUp(event.code, 3);
            }
        }
        const GameState& state = window.State();
        EXPECT_EQ(state.LeftDown, c.left) << c.name;
        EXPECT_EQ(state.RightDown, c.right) << c.name;
        EXPECT_EQ(state.ThrustDown, c.thrust) << c.name;
        EXPECT_EQ(state.FireDown, c.fire) << c.name;
    }
}

// A held flag must equal -1, the value with every bit set, and not merely any nonzero value.
TEST(Keyboard, HeldFlagReadsAllBitsSet) {
    platform::ScriptedRuntime runtime(0, {});
    frmShip window(runtime);
    window.Form_KeyDown(Ctrl, 0);
    EXPECT_EQ(window.State().FireDown, -1);
}

}  // namespace

}  // namespace ship
