// The SDL backend on the headless "offscreen" driver, named explicitly as
// tests may: the real game draws its first frame into the real window
// surface, and the pixels are read back from it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/frm_ship.h"
#include "game/runtime.h"
#include "platform/close_as_player.h"
#include "platform/forwarding_runtime.h"

namespace ship {

namespace {

// Passes everything through to the SDL runtime; once the first frame has
// been shown it looks at the window, then closes it as a player would.
class FirstFrameProbe final : public platform::ForwardingRuntime {
  public:
    explicit FirstFrameProbe(platform::Runtime& inner) : ForwardingRuntime(inner) {}

    int Run(platform::GameWindow& window) override {
        window_ = &window;
        return ForwardingRuntime::Run(window);
    }
    void ClearWindow() override {
        ForwardingRuntime::ClearWindow();
        ++frames_;
    }
    void PumpEvents() override {
        ForwardingRuntime::PumpEvents();  // shows the frame drawn last
        if (frames_ == 1 && !looked_) {
            looked_ = true;
            Look();
            platform::CloseAsPlayer(*window_);
        }
    }

    std::string caption;
    int width = 0;
    int height = 0;
    int red = 0;
    int white = 0;
    int other = 0;
    bool noseRed = false;
    bool baseWhite = false;

  private:
    void Look() {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 16 && window == nullptr; ++id) {
            window = SDL_GetWindowFromID(id);
        }
        ASSERT_NE(window, nullptr);
        caption = SDL_GetWindowTitle(window);
        SDL_GetWindowSize(window, &width, &height);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                                  static_cast<std::ptrdiff_t>(y) * surface->pitch;
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
                const bool isRed = r == 255 && g == 0 && b == 0;
                const bool isWhite = r == 255 && g == 255 && b == 255;
                const bool isBlack = r == 0 && g == 0 && b == 0;
                const bool inShip = x >= 191 && x <= 209 && y >= 190 && y <= 205;
                red += isRed && inShip ? 1 : 0;
                white += isWhite && inShip ? 1 : 0;
                other += (!isBlack && !(inShip && (isRed || isWhite))) ? 1 : 0;
                noseRed |= isRed && x == 200 && y == 190;
                baseWhite |= isWhite && x == 200 && y == 205;
            }
        }
    }

    platform::GameWindow* window_ = nullptr;
    int frames_ = 0;
    bool looked_ = false;
};

TEST(SdlBackend, FirstFrameShowsTheShipOnABlackField) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    const auto sdl = platform::MakeGameRuntime();
    FirstFrameProbe probe(*sdl);
    frmShip window(probe);
    EXPECT_EQ(probe.Run(window), 0);

    EXPECT_EQ(probe.caption, "Arrow keys move, CTRL key fires");
    EXPECT_EQ(probe.width, 413);
    EXPECT_EQ(probe.height, 380);
    EXPECT_TRUE(probe.noseRed);
    EXPECT_TRUE(probe.baseWhite);
    // Two red sides of about 17 pixels each, a white base of about 19.
    EXPECT_GE(probe.red, 28);
    EXPECT_GE(probe.white, 15);
    EXPECT_EQ(probe.other, 0);
}

}  // namespace

}  // namespace ship
