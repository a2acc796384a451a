#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "game/runtime.h"

namespace ship {

// The game window: owns the game's state, handles the window's events and
// runs the frame loop from inside its load handler for the whole game.
class frmShip final : public platform::GameWindow {
  public:
    explicit frmShip(platform::Runtime& runtime) : runtime_(runtime) {}

    void Form_Load() override;
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override;
    void Form_Unload(std::int16_t& Cancel) override;

    // For the tools that replay or preload a game; the game itself never
    // reaches in from outside.
    [[nodiscard]] const GameState& State() const { return state_; }
    GameState& State() { return state_; }

  private:
    static constexpr float StartX = 200.0F;  // pixels
    static constexpr float StartY = 200.0F;  // pixels

    void RunFrame();
    void UpdateGame();
    void DrawShip();
    void DrawShots();

    platform::Runtime& runtime_;
    GameState state_;
};

}  // namespace ship
