// The game window in a browser: a <canvas id="canvas"> inside a resizable
// <div id="frame"> on the page (index.html). Each frame is drawn into memory
// with the shared raster and shown with one putImageData. Form_Load's loop
// never returns, so every PumpEvents yields to the page (Asyncify unwinds the
// game's stack and rewinds it when the page hands back), and the page's
// events are taken then. Between frames the yield sleeps: the page wakes a
// little before the next frame is due and hands back at once from then on,
// so the frame comes at the first look at the clock it is due, as on the
// desktop, while the page idles for most of each period.
#include <emscripten/em_asm.h>
#include <emscripten/em_macros.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "platform/web/web_runtime.h"

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/software_frame.h"
#include "platform/software_frame_runtime.h"
#include "platform/web/input_queue.h"
#include "platform/web/page_pads.h"
#include "platform/web/page_tick.h"
#include "platform/window_error.h"
#include "platform/window_events.h"

// The page's side, in game_page.js.
extern "C" {
// Finds the canvas and the frame, sizes them to `width` x `height` canvas
// pixels, sets the page's title and gives the canvas the keyboard. Returns
// 0, or one of the PageOpenError values.
int ship_page_open(int width, int height, const char* caption);
// Puts `width` x `height` RGBA pixels on the canvas in one putImageData.
void ship_page_show(const std::uint32_t* pixels, int width, int height);
// Lets the page run its pending tasks (input, layout, painting) and comes
// back after about `sleepMs` ms, or, when that is 0 or too short for the
// browser's timers, as soon as those tasks are done; see game_page.js.
void ship_page_yield(double sleepMs);
// Sets up the page's touch controls, if it has them: each finger's press
// and release of a control comes back as a ship_page_touch with `queue`
// (the InputQueue).
void ship_page_touch_controls(void* queue);
}

namespace platform {
namespace {

constexpr const char* CanvasSelector = "#canvas";

// How long before the next frame is due the page wakes from its sleep. A
// browser's timer counts whole milliseconds, cut down, and on a quiet
// machine fires a fifth of a millisecond late, seldom more than one and a
// half; the game's loop looks at the clock over and over for the rest. Each
// millisecond more is 4% of a core spent looking.
constexpr double WakeBeforeFrameMs = 1.0;

// What ship_page_open reports, in its numbering.
const char* PageOpenError(int code) {
    switch (code) {
        case 1:
            return "the page has no <canvas id=\"canvas\"> inside a <div id=\"frame\">";
        case 2:
            return "the browser gives no 2D drawing context for the canvas";
        default:
            return "the page could not set up the canvas";
    }
}

std::int16_t ModifierBits(const EmscriptenKeyboardEvent& event) {
    return ShiftBits(event.shiftKey != 0, event.ctrlKey != 0, event.altKey != 0);
}

// Keys whose default the page stops: the arrows would scroll the page, and
// with Ctrl held (the fire key) most keys are the browser's shortcuts. Those
// the browser keeps for itself (new tab, close tab) cannot be stopped.
bool KeepFromBrowser(const EmscriptenKeyboardEvent& event) {
    constexpr unsigned long ArrowDown = 40;  // the one arrow that does not play
    const auto code = event.keyCode;
    return code == LeftArrowKey || code == UpArrowKey || code == RightArrowKey ||
           code == ArrowDown || code == CtrlKey || event.ctrlKey != 0;
}

class WebRuntime final : public SoftwareFrameRuntime {
  public:
    WebRuntime() : SoftwareFrameRuntime(CanvasLayout) {}

    int Run(GameWindow& window) override;
    void ShowGameWindow() override {}
    std::int32_t GetTickCount() override;

  private:
    void PutOnScreen(const SoftwareFrame& frame) override;
    void TakeEvents(bool frameDrawn) override;
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    void Listen();
    void ReadClientSize();

    WindowEvents events_;
    InputQueue inputs_;
    // Gamepads, looked at once a frame, after the frame's events.
    PagePads pads_;
    // The first clock reading of this pass of the game's loop, the one the
    // loop judged the frame due by; whether it has been taken.
    double passClock_ = 0;
    bool passRead_ = false;
    // The earliest page clock the next frame can begin at; 0 before the
    // first frame.
    double nextFrameClock_ = 0;
};

int WebRuntime::Run(GameWindow& window) {
    const int error = ship_page_open(StartClientWidth, StartClientHeight, GameCaption);
    if (error != 0) {
        ReportWindowCannotOpen(PageOpenError(error));
        return 1;
    }
    ReadClientSize();
    Listen();
    events_.Run(window);
    return 0;
}

void WebRuntime::Listen() {
    // On the window, so that the keys reach the game wherever on the page
    // the focus is.
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(page, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(page, this, EM_TRUE, OnBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    pads_.Listen(inputs_);
    ship_page_touch_controls(&inputs_);
}

EM_BOOL WebRuntime::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& inputs = static_cast<WebRuntime*>(self)->inputs_;
    // A key is known by its keyCode, the one thing every browser gives for
    // it; one the browser cannot name (0) holds no code and is dropped.
    const Input key = KeyInput(static_cast<std::uint32_t>(event->keyCode));
    constexpr auto LastCode = static_cast<unsigned long>(HeldKeys::LastCode);
    const auto code = static_cast<std::int16_t>(event->keyCode <= LastCode ? event->keyCode : 0);
    inputs.Key(type == EMSCRIPTEN_EVENT_KEYDOWN, key, code, ModifierBits(*event));
    return KeepFromBrowser(*event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebRuntime::OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* self) {
    static_cast<WebRuntime*>(self)->inputs_.ReleaseAll();
    return EM_FALSE;
}

EM_BOOL WebRuntime::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                                 void* self) {
    if (event->hidden != 0) {
        static_cast<WebRuntime*>(self)->inputs_.ReleaseAll();
    }
    return EM_FALSE;
}

// The client area is the canvas's size in its own pixels, which the page
// keeps in step with the frame the player resizes. It is read after each
// yield to the page, and the canvas cannot change before the next one, so
// a frame is drawn at the size the game is using for it.
void WebRuntime::ReadClientSize() {
    int width = 0;
    int height = 0;
    if (emscripten_get_canvas_element_size(CanvasSelector, &width, &height) ==
        EMSCRIPTEN_RESULT_SUCCESS) {
        SetClientSize(width, height);
    }
}

std::int32_t WebRuntime::GetTickCount() {
    const double clock = PageClock();
    if (!passRead_) {
        passClock_ = clock;
        passRead_ = true;
    }
    return PageTickAt(clock);
}

void WebRuntime::PutOnScreen(const SoftwareFrame& frame) {
    ship_page_show(frame.Pixels(), frame.Width(), frame.Height());
}

void WebRuntime::TakeEvents(bool frameDrawn) {
    if (frameDrawn) {
        // The game counts the period from a reading taken as the frame
        // began, no earlier than the pass's first, so the next frame is not
        // due before a period after that one's tick.
        nextFrameClock_ =
            static_cast<double>(static_cast<std::uint64_t>(passClock_)) + FramePeriodMs;
    }
    const double sleep = nextFrameClock_ - WakeBeforeFrameMs - PageClock();
    ship_page_yield(sleep > 0 ? sleep : 0);
    passRead_ = false;
    ReadClientSize();
    inputs_.Deliver(events_);
    // Pads count only while the page has the keyboard, as keys do: a blur or
    // a hidden page let go of what they held (above), and they play again
    // once it is back.
    if (frameDrawn && EM_ASM_INT({ return document.hasFocus() && !document.hidden; }) != 0) {
        pads_.Poll(inputs_, events_);
    }
}

}  // namespace

std::unique_ptr<Runtime> MakeBrowserRuntime() {
    return std::make_unique<WebRuntime>();
}

}  // namespace platform

// A finger pressed or let go of a touch control (game_page.js): the finger
// is the input, the control's key its code, so the control goes down and up
// exactly as its key does on the keyboard. `fireHeld` says whether a finger
// holds the fire control after this, as the Ctrl bit of a key's Shift does.
extern "C" EMSCRIPTEN_KEEPALIVE void ship_page_touch(void* queue, std::uint32_t finger, int code,
                                                     int down, int fireHeld) {
    auto& inputs = *static_cast<platform::InputQueue*>(queue);
    const platform::Input input{platform::Input::Kind::Touch, finger};
    const auto shift = platform::ShiftBits(false, fireHeld != 0, false);
    inputs.Key(down != 0, input, static_cast<std::int16_t>(code), shift);
}
