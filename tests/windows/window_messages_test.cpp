// The Win32 backend as a window procedure sees it: messages posted to the
// real game window, delivered through PumpEvents to a game window that
// records them, and frames read back from the window's pixels. Needs a
// display (run under Wine by on_virtual_screen.py).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/runtime.h"

namespace {

constexpr LPARAM Repeat = LPARAM{1} << 30U;    // lParam: the key was already down
constexpr LPARAM Extended = LPARAM{1} << 24U;  // lParam: right-hand Ctrl, Alt
constexpr LPARAM Released = LPARAM{3} << 30U;  // lParam of a key-up
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

struct KeyEvent {
    bool down;
    std::int16_t code;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

void PrintTo(const KeyEvent& e, std::ostream* out) {
    *out << (e.down ? "down " : "up ") << e.code;
}

// A game window that runs `scenario` as its load handler, with the real
// backend's window up, and records what the backend delivers.
class Probe final : public platform::GameWindow {
  public:
    using Scenario = std::function<void(Probe&)>;

    Probe(platform::Runtime& runtime, Scenario scenario)
        : runtime_(runtime), scenario_(std::move(scenario)) {}

    void Form_Load() override {
        runtime_.ShowGameWindow();
        const std::wstring caption(platform::GameCaption,
                                   platform::GameCaption + std::strlen(platform::GameCaption));
        window = FindWindowW(nullptr, caption.c_str());
        ASSERT_NE(window, nullptr) << "no window captioned " << platform::GameCaption;
        runtime_.PumpEvents();
        scenario_(*this);
    }
    void Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) override {
        keys.push_back({true, KeyCode});
    }
    void Form_KeyUp(std::int16_t KeyCode, std::int16_t /*Shift*/) override {
        keys.push_back({false, KeyCode});
    }
    void Form_Unload(std::int16_t& Cancel) override {
        ++unloads;
        Cancel = cancelUnload ? -1 : 0;
    }

    // Posts a message to the game window and lets the backend deliver it.
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        ASSERT_NE(PostMessageW(window, message, wParam, lParam), 0);
        runtime_.PumpEvents();
    }

    // What the window shows at a point of the client area.
    [[nodiscard]] COLORREF PixelAt(int x, int y) const {
        HDC dc = GetDC(window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }

    // Paints over the whole client area as another program's window would
    // have, then has the window repaint itself.
    void Overdraw() const {
        HDC dc = GetDC(window);
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window, dc);
        ASSERT_EQ(PixelAt(1, 1), White);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    // Gives the window a client area of the given size, as a user dragging
    // its border would.
    void SetClientSize(int width, int height) const {
        RECT bounds{0, 0, width, height};
        AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
        SetWindowPos(window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }

    platform::Runtime& runtime() { return runtime_; }

    HWND window = nullptr;
    std::vector<KeyEvent> keys;
    int unloads = 0;
    bool cancelUnload = false;

  private:
    platform::Runtime& runtime_;
    Scenario scenario_;
};

void RunScenario(const Probe::Scenario& scenario) {
    const std::unique_ptr<platform::Runtime> runtime = platform::MakeGameRuntime();
    Probe probe(*runtime, scenario);
    EXPECT_EQ(runtime->Run(probe), 0);
}

TEST(Win32Keys, VirtualKeyCodesComeThroughAsTheyAre) {
    RunScenario([](Probe& p) {
        p.Post(WM_KEYDOWN, VK_LEFT);
        p.Post(WM_KEYUP, VK_LEFT, Released);
        p.Post(WM_KEYDOWN, VK_UP);
        p.Post(WM_KEYDOWN, VK_RIGHT);
        p.Post(WM_KEYDOWN, VK_CONTROL);            // left Ctrl
        p.Post(WM_KEYDOWN, VK_CONTROL, Extended);  // right Ctrl: the same key to the game
        p.Post(WM_KEYDOWN, 'A');
        // Held on: repeats are more key-downs.
        p.Post(WM_KEYDOWN, VK_RIGHT, Repeat);
        p.Post(WM_KEYDOWN, VK_RIGHT, Repeat);
        // With Alt held, keys come as system keys; an arrow let go then is let go.
        p.Post(WM_SYSKEYDOWN, VK_MENU);
        p.Post(WM_SYSKEYUP, VK_UP, Released);
        EXPECT_EQ(p.keys, (std::vector<KeyEvent>{{true, 37},
                                                 {false, 37},
                                                 {true, 38},
                                                 {true, 39},
                                                 {true, 17},
                                                 {true, 17},
                                                 {true, 65},
                                                 {true, 39},
                                                 {true, 39},
                                                 {true, 18},
                                                 {false, 38}}));
    });
}

// lParam's scan code: which physical key a message is from.
constexpr LPARAM Scan(unsigned code) {
    return static_cast<LPARAM>(code) << 16U;
}
constexpr unsigned CtrlScan = 0x1D;     // left Ctrl; with Extended, right Ctrl
constexpr unsigned Keypad4Scan = 0x4B;  // the keypad's 4, an arrow without NumLock

TEST(Win32Keys, AKeyUpComesWhenTheLastKeyHoldingItsCodeLetsGo) {
    RunScenario([](Probe& p) {
        p.Post(WM_KEYDOWN, VK_CONTROL, Scan(CtrlScan));
        p.Post(WM_KEYDOWN, VK_CONTROL, Scan(CtrlScan) | Extended);
        p.Post(WM_KEYUP, VK_CONTROL, Scan(CtrlScan) | Released);
        EXPECT_EQ(p.keys, (std::vector<KeyEvent>{{true, 17}, {true, 17}}))
            << "right Ctrl still holds Ctrl down";
        p.Post(WM_KEYUP, VK_CONTROL, Scan(CtrlScan) | Extended | Released);
        EXPECT_EQ(p.keys.back(), (KeyEvent{false, 17}));
        EXPECT_EQ(p.keys.size(), 3U);
    });
}

TEST(Win32Keys, AKeyComesUpWithTheCodeItWentDownWith) {
    RunScenario([](Probe& p) {
        // The keypad's 4 pressed as the left arrow, NumLock turned on while
        // it is held: its repeats and its key-up are still the arrow's.
        p.Post(WM_KEYDOWN, VK_LEFT, Scan(Keypad4Scan));
        p.Post(WM_KEYDOWN, VK_NUMPAD4, Scan(Keypad4Scan) | Repeat);
        p.Post(WM_KEYUP, VK_NUMPAD4, Scan(Keypad4Scan) | Released);
        EXPECT_EQ(p.keys, (std::vector<KeyEvent>{{true, 37}, {true, 37}, {false, 37}}));
    });
}

TEST(Win32Keys, LosingTheFocusLetsGoOfEveryHeldKeyOnce) {
    RunScenario([](Probe& p) {
        p.Post(WM_KEYDOWN, VK_RIGHT);
        p.Post(WM_KEYDOWN, VK_CONTROL);
        p.Post(WM_KEYDOWN, VK_CONTROL, Extended | Repeat);
        p.Post(WM_KEYDOWN, 'A');
        p.Post(WM_KEYUP, 'A', Released);
        p.keys.clear();
        p.Post(WM_KILLFOCUS, 0);
        EXPECT_EQ(p.keys, (std::vector<KeyEvent>{{false, 17}, {false, 39}}));
        p.keys.clear();
        p.Post(WM_KILLFOCUS, 0);
        EXPECT_TRUE(p.keys.empty()) << "nothing is held any more";
    });
}

TEST(Win32Close, TheGameMayCancelAndOtherwiseHearsNoMoreKeys) {
    RunScenario([](Probe& p) {
        p.cancelUnload = true;
        p.Post(WM_CLOSE, 0);
        EXPECT_EQ(p.unloads, 1);
        EXPECT_TRUE(IsWindowVisible(p.window)) << "cancelled: the window stays";
        p.Post(WM_KEYDOWN, VK_LEFT);
        EXPECT_EQ(p.keys.size(), 1U) << "and the game goes on";

        p.cancelUnload = false;
        p.Post(WM_CLOSE, 0);
        EXPECT_EQ(p.unloads, 2);
        p.Post(WM_KEYDOWN, VK_RIGHT);
        p.Post(WM_CLOSE, 0);
        EXPECT_EQ(p.keys.size(), 1U) << "unloaded: keys are no longer the game's";
        EXPECT_EQ(p.unloads, 2) << "and it is unloaded once";
    });
}

TEST(Win32Close, AQuitMessageUnloadsTheGame) {
    RunScenario([](Probe& p) {
        ASSERT_NE(PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 0, 0), 0);
        p.runtime().PumpEvents();
        EXPECT_EQ(p.unloads, 1);
    });
}

TEST(Win32Size, TheClientAreaIsTheFieldAndAMinimisedWindowKeepsIt) {
    RunScenario([](Probe& p) {
        EXPECT_EQ(p.runtime().ClientWidth(), 413.0F);
        EXPECT_EQ(p.runtime().ClientHeight(), 380.0F);
        p.SetClientSize(300, 200);
        p.runtime().PumpEvents();
        EXPECT_EQ(p.runtime().ClientWidth(), 300.0F);
        EXPECT_EQ(p.runtime().ClientHeight(), 200.0F);
        p.Post(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
        EXPECT_EQ(p.runtime().ClientWidth(), 300.0F);
        EXPECT_EQ(p.runtime().ClientHeight(), 200.0F);
    });
}

// What the system sends when the window is moved to a monitor of another
// DPI: the new DPI, and where it suggests putting the window.
void ChangeDpi(Probe& p, UINT dpi) {
    RECT suggested{};
    ASSERT_NE(GetWindowRect(p.window, &suggested), 0);
    p.Post(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

TEST(Win32Size, AtAnotherDpiTheFieldKeepsItsSizeInGamePixels) {
    // The window is aware of each monitor's DPI, as the game's manifest
    // declares its windows (this program has none): only such a window
    // hears of a change, and is sized by the new DPI's frame.
    // (Version 2 where the system has it, as the manifest asks.)
    DPI_AWARENESS_CONTEXT before =
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (before == nullptr) {
        before = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    }
    ASSERT_NE(before, nullptr) << "error " << GetLastError();
    RunScenario([](Probe& p) {
        platform::Runtime& r = p.runtime();
        ChangeDpi(p, 192);
        EXPECT_EQ(ClientSize(p.window).cx, 826);
        EXPECT_EQ(ClientSize(p.window).cy, 760);
        EXPECT_EQ(r.ClientWidth(), 413.0F);
        EXPECT_EQ(r.ClientHeight(), 380.0F);

        // Each game pixel a block of 2 x 2.
        r.ClearWindow();
        r.DrawLine(10, 20, 60, 20, 0x0000FF);
        r.PumpEvents();
        for (const POINT block : {POINT{20, 40}, POINT{21, 40}, POINT{20, 41}, POINT{121, 41}}) {
            EXPECT_EQ(p.PixelAt(block.x, block.y), Red) << block.x << ", " << block.y;
        }
        for (const POINT beside : {POINT{19, 40}, POINT{20, 39}, POINT{20, 42}, POINT{122, 40}}) {
            EXPECT_EQ(p.PixelAt(beside.x, beside.y), Black) << beside.x << ", " << beside.y;
        }

        // An odd size: whole blocks for the game, a black strip beside them.
        p.SetClientSize(601, 451);
        r.PumpEvents();
        EXPECT_EQ(r.ClientWidth(), 300.0F);
        EXPECT_EQ(r.ClientHeight(), 225.0F);
        r.ClearWindow();
        r.DrawLine(0, 224, 299, 224, 0xFFFFFF);
        r.PumpEvents();
        EXPECT_EQ(p.PixelAt(599, 449), White);
        EXPECT_EQ(p.PixelAt(600, 449), Black);
        EXPECT_EQ(p.PixelAt(599, 450), Black);

        // Back at 96 DPI, the same field at one pixel a game pixel.
        ChangeDpi(p, 96);
        EXPECT_EQ(ClientSize(p.window).cx, 300);
        EXPECT_EQ(ClientSize(p.window).cy, 225);
        EXPECT_EQ(r.ClientWidth(), 300.0F);
        EXPECT_EQ(r.ClientHeight(), 225.0F);
    });
    SetThreadDpiAwarenessContext(before);
}

TEST(Win32Drawing, AFrameShowsAtTheNextPumpAndAgainWhenUncovered) {
    RunScenario([](Probe& p) {
        platform::Runtime& r = p.runtime();
        EXPECT_EQ(p.PixelAt(200, 100), Black) << "black before the first frame";

        r.ClearWindow();
        r.DrawLine(10, 20, 60, 20, 0x0000FF);  // red, as 0x00BBGGRR
        r.DrawCircle(100, 100, 5, 0xFFFFFF);
        r.PumpEvents();
        EXPECT_EQ(p.PixelAt(30, 20), Red);
        EXPECT_EQ(p.PixelAt(105, 100), White);
        EXPECT_EQ(p.PixelAt(30, 21), Black);

        // Drawn but not yet pumped: the window still shows the last frame.
        r.ClearWindow();
        EXPECT_EQ(p.PixelAt(30, 20), Red);

        r.PumpEvents();
        r.ClearWindow();
        r.DrawLine(10, 20, 60, 20, 0x0000FF);
        r.PumpEvents();
        p.Overdraw();
        EXPECT_EQ(p.PixelAt(30, 20), Red) << "the last frame is painted back";
        EXPECT_EQ(p.PixelAt(200, 100), Black);

        // Grown: until the next frame, the new part is black.
        p.SetClientSize(600, 500);
        r.PumpEvents();
        p.Overdraw();
        EXPECT_EQ(p.PixelAt(30, 20), Red);
        EXPECT_EQ(p.PixelAt(550, 450), Black);
        EXPECT_EQ(p.PixelAt(500, 100), Black);
    });
}

}  // namespace
