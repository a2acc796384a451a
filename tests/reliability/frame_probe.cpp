// ship-frame-probe: the real game on the real window, with a line on stdout
// for every frame, so a test outside the process can see when frames begin
// and what the keyboard did between them:
//   frame N tick T keys K pump P left L right R fire F
// T is the frame's tick (ms), K the key events the game was handed since the
// frame before, P the longest single PumpEvents since then (microseconds of
// the game thread's processor time, so neither a busy machine nor a stopped
// process counts), L R F the turn and fire flags as the frame began.
// It sits between the game and the SDL runtime and only passes calls on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/runtime.h"
#include "shell/frm_ship.h"
#include "tests/support/forwarding_runtime.h"

namespace {

class FrameProbe final : public platform::ForwardingRuntime, private platform::GameWindow {
  public:
    explicit FrameProbe(platform::Runtime& inner) : ForwardingRuntime(inner) {}

    int Run(GameWindow& window) override {
        game_ = &window;
        return ForwardingRuntime::Run(*this);
    }
    void SetGame(const ship::frmShip& game) { state_ = &game.State(); }

    void ClearWindow() override {
        // The first drawing call of a frame: the frame has begun and its
        // tick is taken.
        std::printf("frame %lld tick %d keys %lld pump %lld left %d right %d fire %d\n", ++frames_,
                    state_->LastFrameTick, keys_, longestPump_, state_->LeftDown, state_->RightDown,
                    state_->FireDown);
        std::fflush(stdout);
        keys_ = 0;
        longestPump_ = 0;
        ForwardingRuntime::ClearWindow();
    }
    void PumpEvents() override {
        const long long begin = ThreadMicroseconds();
        ForwardingRuntime::PumpEvents();
        longestPump_ = std::max(longestPump_, ThreadMicroseconds() - begin);
    }

  private:
    static long long ThreadMicroseconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    void Form_Load() override { game_->Form_Load(); }
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) override {
        ++keys_;
        game_->Form_KeyDown(KeyCode, Shift);
    }
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t Shift) override {
        ++keys_;
        game_->Form_KeyUp(KeyCode, Shift);
    }
    void Form_Unload(std::int16_t& Cancel) override { game_->Form_Unload(Cancel); }

    GameWindow* game_ = nullptr;
    const ship::GameState* state_ = nullptr;
    long long frames_ = 0;
    long long keys_ = 0;
    long long longestPump_ = 0;
};

}  // namespace

int main() {
    const auto sdl = platform::MakeGameRuntime();
    FrameProbe probe(*sdl);
    ship::frmShip game(probe);
    probe.SetGame(game);
    return probe.Run(game);
}
