// Game controllers on the SDL backend: each control stands for its key, and
// a pad plugged in and pulled out while the game runs turns, thrusts and
// fires as the keys do, through the real runtime on a headless driver with
// a virtual controller that the test presses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

#include "game/frm_ship.h"
#include "platform/close_as_player.h"
#include "platform/forwarding_runtime.h"
#include "platform/sdl/sdl_pads.h"

namespace ship {

namespace {

// Windows virtual-key codes the game reads: 37 left arrow, 38 up arrow, 39 right arrow, 17 Ctrl.
constexpr std::int16_t Left = 37;
constexpr std::int16_t Up = 38;
constexpr std::int16_t Right = 39;
constexpr std::int16_t Ctrl = 17;

TEST(SdlPads, ControlsStandForTheFourKeys) {
    const struct {
        SDL_GameControllerButton button;
        std::optional<std::int16_t> code;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Up},
        {SDL_CONTROLLER_BUTTON_B, Up},
        {SDL_CONTROLLER_BUTTON_A, Ctrl},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, std::nullopt},
        {SDL_CONTROLLER_BUTTON_X, std::nullopt},
        {SDL_CONTROLLER_BUTTON_START, std::nullopt},
        {SDL_CONTROLLER_BUTTON_INVALID, std::nullopt},
    };
    // B and the D-pad's up both give Up, so two controls can share one code; the D-pad's down, X
    // and Start give none.
    for (const auto& b : buttons) {
        EXPECT_EQ(platform::PadButtonCode(b.button), b.code) << "button " << b.button;
    }
    const struct {
        SDL_GameControllerAxis axis;
        bool positive;
        std::optional<std::int16_t> code;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, false, Left},
        {SDL_CONTROLLER_AXIS_LEFTX, true, Right},
        {SDL_CONTROLLER_AXIS_LEFTY, false, Up},
        {SDL_CONTROLLER_AXIS_LEFTY, true, std::nullopt},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, Ctrl},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, true, std::nullopt},
        {SDL_CONTROLLER_AXIS_RIGHTX, false, std::nullopt},
    };
    // An axis maps per direction: the left stick's X axis gives left or right by sign, but its Y
    // axis gives Up only when pushed negative, and pushing it the other way gives nothing.
    for (const auto& a : axes) {
        EXPECT_EQ(platform::PadAxisCode(a.axis, a.positive), a.code)
            << "axis " << a.axis << (a.positive ? " +" : " -");
    }
    // Past half-way, not at it.
    const struct {
        Sint16 value;
        int direction;
    } travel[] = {{0, 0},      {16384, 0},   {16385, 1},  {32767, 1},
                  {-16384, 0}, {-16385, -1}, {-32768, -1}};
    // Travel counts only past half of each side: 16384 and -16384 still give 0, one step further
    // gives a direction, up to the ends 32767 and -32768.
    for (const auto& t : travel) {
        EXPECT_EQ(platform::PadAxisDirection(t.value), t.direction) << "value " << t.value;
    }
}

// Runs the real SDL runtime with a clock that moves one frame a pass, and
// calls `step(pass)` after each pass's events have reached the game.
class PadSession final : public platform::ForwardingRuntime {
  public:
    using Step = std::function<void(int pass, platform::GameWindow& game)>;
    PadSession(platform::Runtime& inner, Step step)
        : ForwardingRuntime(inner), step_(std::move(step)) {}

    int Run(platform::GameWindow& window) override {
        game_ = &window;
        return ForwardingRuntime::Run(window);
    }
    // The game gets this clock instead of SDL's, so time moves by exactly FramePeriodMs each pass,
    // starting from 1000000.
    std::int32_t GetTickCount() override { return clock_; }
    // Events are pumped before the clock moves and before the step, so the step reads the state
    // those events left; anything the step presses is delivered by a later pump.
    void PumpEvents() override {
        ForwardingRuntime::PumpEvents();
        clock_ += platform::FramePeriodMs;
        step_(++pass_, *game_);
    }

  private:
    Step step_;
    platform::GameWindow* game_ = nullptr;
    std::int32_t clock_ = 1000000;
    int pass_ = 0;
};

TEST(SdlPads, APadPlaysAsTheKeysAndLetsGoWhenPulledOut) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    // The headless window never gets the focus that pad events wait for.
    ASSERT_EQ(setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1), 0);
    const auto sdl = platform::MakeGameRuntime();
    int device = -1;
    SDL_Joystick* pad = nullptr;
    // ASSERT inside these lambdas returns only from the lambda, so a failed press or push does not
    // stop the step or the test.
    const auto press = [&](SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0), 0) << SDL_GetError();
    };
    const auto push = [&](SDL_GameControllerAxis axis, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, value), 0) << SDL_GetError();
    };
    std::int16_t shotsAtFirst = 0;
    bool finished = false;
    frmShip* ship = nullptr;
    // The step reads the game through ship, which is only set after the window is built, just
    // before Run.
    PadSession session(*sdl, [&](int pass, platform::GameWindow& game) {
        const GameState& state = ship->State();
        switch (pass) {
            // The virtual controller is attached while the game is already running, with every
            // standard axis and button.
            case 1: {
                SDL_VirtualJoystickDesc desc{};
                desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                desc.name = "test pad";
                device = SDL_JoystickAttachVirtualEx(&desc);
                ASSERT_GE(device, 0) << SDL_GetError();
                pad = SDL_JoystickOpen(device);
                ASSERT_NE(pad, nullptr) << SDL_GetError();
                break;
            }
            // Each change is made at one pass and checked a few passes later, after at least one
            // more pump has carried it to the game.
            case 3:
                press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
                break;
            case 5:
                EXPECT_EQ(state.RightDown, FlagTrue) << "D-pad right held";
                press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
                break;
            case 7:
                EXPECT_EQ(state.RightDown, FlagFalse) << "D-pad right let go";
                // -32768 is full travel left; -20000 is past the -16384 mark upward, so both count
                // as held alongside the A button.
                push(SDL_CONTROLLER_AXIS_LEFTX, -32768);
                push(SDL_CONTROLLER_AXIS_LEFTY, -20000);
                press(SDL_CONTROLLER_BUTTON_A, true);
                break;
            case 10:
                EXPECT_EQ(state.LeftDown, FlagTrue) << "left stick pushed left";
                EXPECT_EQ(state.ThrustDown, FlagTrue) << "left stick pushed up";
                EXPECT_EQ(state.FireDown, FlagTrue) << "south button held";
                // The shot count is kept here to compare with pass 18, after eight more frames of
                // holding fire.
                shotsAtFirst = state.ShotCount;
                EXPECT_GE(shotsAtFirst, 1);
                break;
            case 18:
                // Eight frames are 200 ms: one shot more.
                EXPECT_EQ(state.ShotCount, shotsAtFirst + 1) << "south button held 200 ms";
                // Pulled out mid-turn, mid-thrust and mid-fire.
                SDL_JoystickClose(pad);
                pad = nullptr;
                // Detaching removes the device itself, so the game has to let go of the held left,
                // thrust and fire on its own.
                ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
                break;
            // Two passes after the pull, every held control must read as released; the step then
            // closes the window as a player would, so Run can return.
            case 20: {
                EXPECT_EQ(state.LeftDown, FlagFalse) << "pad pulled out";
                EXPECT_EQ(state.ThrustDown, FlagFalse) << "pad pulled out";
                EXPECT_EQ(state.FireDown, FlagFalse) << "pad pulled out";
                finished = true;
                platform::CloseAsPlayer(game);
                break;
            }
            default:
                break;
        }
    });
    // The window takes the session as its runtime, so its pumps and tick reads go through
    // PadSession.
    frmShip window(session);
    ship = &window;
    EXPECT_EQ(session.Run(window), 0);
    // finished shows the step reached pass 20; a Run that ended sooner would otherwise still
    // return 0 with later checks never made.
    EXPECT_TRUE(finished);
    // The variable is removed so later tests in the process do not inherit it; an earlier failed
    // ASSERT in the test body skips this.
    ASSERT_EQ(unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"), 0);
}

}  // namespace

}  // namespace ship
