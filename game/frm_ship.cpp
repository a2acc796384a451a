#include "game/frm_ship.h"

#include "game/frame_drawing.h"
#include "game/ship_flight.h"
#include "game/shots.h"
#include "game/tick.h"

namespace ship {

void frmShip::Form_Load() {
    state_.ShipX = StartX;
    state_.ShipY = StartY;
    state_.LastFrameTick = runtime_.GetTickCount();
    state_.Running = FlagTrue;
    runtime_.ShowGameWindow();

    // The loop never sleeps: it polls the tick and pumps events as fast as it
    // can. Events arrive only inside PumpEvents, so a frame always sees the key
    // flags as they stood when it began.
    while (state_.Running != FlagFalse) {
        const std::int32_t now = runtime_.GetTickCount();
        if (platform::TickDue(now, state_.LastFrameTick, platform::FramePeriodMs)) {
            RunFrame();
        }
        runtime_.PumpEvents();
    }
}

// One frame, in this order. The period is counted from a fresh reading taken
// as the frame begins, so a late frame does not make the next one come sooner.
void frmShip::RunFrame() {
    state_.LastFrameTick = runtime_.GetTickCount();
    UpdateGame();
    runtime_.ClearWindow();
    DrawShip();
    DrawShots();
}

// Shots first, so they leave from where the ship was when the frame began;
// then the ship turns, thrusts and drifts.
void frmShip::UpdateGame() {
    FireAndMoveShots(state_, runtime_);
    FlyShip(state_, runtime_.ClientWidth(), runtime_.ClientHeight());
}

void frmShip::DrawShip() {
    ship::DrawShip(state_, runtime_);
}

void frmShip::DrawShots() {
    ship::DrawShots(state_, runtime_);
}

void frmShip::Form_Unload(std::int16_t& /*Cancel*/) {
    state_.Running = FlagFalse;
}

}  // namespace ship
