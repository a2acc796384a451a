// The game window on SDL2: a real window on the desktop's display server.
// It refuses to fall back on its own to a driver with no visible window; the
// headless drivers are there for tests that name one in SDL_VIDEODRIVER.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/runtime.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_pixels.h"
#include "platform/sdl/system_tick.h"
#include "platform/sdl/x11_desktop_scale.h"
#include "platform/sdl/x11_display_loss.h"
#include "platform/sdl/x11_window_placement.h"
#include "platform/ship_icon.h"
#include "platform/software_frame.h"
#include "platform/software_frame_runtime.h"
#include "platform/window_error.h"
#include "platform/window_events.h"

namespace platform {
namespace {

// Drivers that open no window anyone can see. Falling back to one of them
// unasked would leave a game spinning a core with nobody watching.
bool IsHeadless(const char* driver) {
    return driver != nullptr &&
           (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0);
}

bool IsSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0';
}

// Unless the user names a driver, only the display servers the session
// advertises are tried, so a missing display is reported as such instead of
// SDL falling back on a hidden one or a client library complaining first.
bool ChooseDriver(std::string& error) {
    if (IsSet("SDL_VIDEODRIVER")) {
        return true;
    }
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (x11 != wayland) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    }
    return true;
}

// "the wayland video driver", to say in a message which one failed.
std::string CurrentDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return std::string("the ") + (driver != nullptr ? driver : "current") + " video driver";
}

// The scale the user sets in SHIP_SCALE for a desktop that does not say its
// own: 0 when it is not set, -1 when it is not one the game takes.
int ChosenScale() {
    const char* text = SDL_getenv("SHIP_SCALE");
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    char* end = nullptr;
    const long scale = std::strtol(text, &end, 10);
    if (*end != '\0' || scale < 1 || scale > MaxWindowScale) {
        return -1;
    }
    return static_cast<int>(scale);
}

// SDL's own word on what went wrong, in brackets, where it has one.
std::string SdlReason() {
    const std::string reason = SDL_GetError();
    return reason.empty() ? std::string() : " (" + reason + ")";
}

// The window's icon is the ship itself, drawn here so that no image file has
// to be found at run time. Without it the window simply has no icon.
void SetShipIcon(SDL_Window* window) {
    constexpr int IconSize = 64;  // pixels; window managers scale it as they need
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(IconSize) * IconSize);
    DrawShipIcon({pixels.data(), IconSize, IconSize, IconSize});
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), IconSize, IconSize, 32,
                                                           IconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

class SdlRuntime final : public SoftwareFrameRuntime {
  public:
    SdlRuntime() : SoftwareFrameRuntime(PixelLayout{}) {}
    ~SdlRuntime() override { Close(); }

    int Run(GameWindow& window) override;
    void ShowGameWindow() override;
    std::int32_t GetTickCount() override { return SystemTickCount(); }

  private:
    bool StartFrame(SoftwareFrame& frame) override;
    void PutOnScreen(const SoftwareFrame& frame) override;
    void TakeEvents(bool frameDrawn) override;
    bool Open(std::string& error);
    bool StartVideo(std::string& error);
    bool CreateWindow(std::string& error);
    bool TakeSurface(std::string& error);
    void TakeScale();
    void Measure();
    void Close();
    void RetakeSurface();
    void Deliver(const SDL_Event& event);
    void DeliverWindowEvent(const SDL_WindowEvent& event);
    void DeliverKey(const SDL_KeyboardEvent& key);
    void DeliverPad(const SDL_Event& event);
    void ReleaseHeldKeys();
    void Unload();

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    WindowEvents events_;
    // Game controllers, played as the keys they stand for. Without the
    // subsystem (no joystick support here) the keys alone play.
    Pads pads_;
    bool padsStarted_ = false;
    // The window's surface could not be had again after a resize: the game
    // is asked to end at the next PumpEvents, and the program fails.
    bool surfaceLost_ = false;
    int exitStatus_ = 0;
    // Each game pixel is a block of scale_ x scale_ screen pixels (see
    // TakeScale).
    int scale_ = 1;
    // The scale is the display server's, which it may change (a window moved
    // to another output), rather than one read once at the start.
    bool serverScale_ = false;
    // Where a game pixel is one pixel of the window surface, the frame being
    // drawn lives in the surface, in the surface's own pixel layout; where it is
    // a block of surfaceScale_ x surfaceScale_, it is drawn at game size in
    // pixels of its own (laid out as the surface is) and enlarged into the
    // surface. A resize replaces the surface.
    SDL_Surface* surface_ = nullptr;
    PixelBuffer surfacePixels_;
    int surfaceScale_ = 1;
    bool surfaceStale_ = true;
};

int SdlRuntime::Run(GameWindow& window) {
    std::string error;
    if (!Open(error)) {
        ReportWindowCannotOpen(error);
        Close();
        return 1;
    }
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    events_.Run(window);
    Close();
    return exitStatus_;
}

// The frame is drawn in memory and handed to the window as it is. Where the
// video driver keeps a plain framebuffer for the window (X11 does) that is
// all it takes. Where it keeps none (Wayland), SDL can show the frame
// through its renderer instead, as a texture; but that choice is made once
// per start of the video subsystem, so the subsystem is started again for
// it. Either way the surface is had while the window is still hidden: SDL
// replaces a window not made for OpenGL the first time its renderer takes
// it over, and on a shown window that flashes it and can cost it the
// keyboard focus.
bool SdlRuntime::Open(std::string& error) {
    if (!ChooseDriver(error)) {
        return false;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!StartVideo(error) || !CreateWindow(error)) {
        return false;
    }
    if (TakeSurface(error)) {
        return true;
    }
    // A choice the user made in the environment stands: SDL lets it
    // override the hint anyway.
    if (IsSet("SDL_FRAMEBUFFER_ACCELERATION")) {
        return false;
    }
    Close();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    return StartVideo(error) && CreateWindow(error) && TakeSurface(error);
}

bool SdlRuntime::StartVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        if (error.empty()) {
            error = "no video driver could start";
        }
        if (IsSet("DISPLAY")) {
            error += std::string(" (DISPLAY is '") + SDL_getenv("DISPLAY") + "')";
        }
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadless(driver) && !IsSet("SDL_VIDEODRIVER")) {
        error = "no display found";
        return false;
    }
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        ExitOnX11DisplayLoss();
    }
    return true;
}

bool SdlRuntime::CreateWindow(std::string& error) {
    if (ChosenScale() < 0) {
        error = std::string("SHIP_SCALE is '") + SDL_getenv("SHIP_SCALE") +
                "'; it must be a whole number from 1 to " + std::to_string(MaxWindowScale);
        return false;
    }
    // A high-DPI window where the display server scales windows itself
    // (Wayland): its size is in the desktop's units and its surface in
    // screen pixels.
    window_ = SDL_CreateWindow(GameCaption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               StartClientWidth, StartClientHeight,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = CurrentDriver() + " could not create it" + SdlReason();
        return false;
    }
    SetShipIcon(window_);
    TakeScale();
    LetWindowManagerPlace(window_);
    Measure();
    return true;
}

// The window's scale: the one the user chose, or on X11 the desktop's
// Xft.dpi (the window, sized in screen pixels there, is made that much
// larger while still hidden, and placed anew for that size), or else the
// display server's own for the window, as the ratio of its screen pixels to
// its size.
void SdlRuntime::TakeScale() {
    const int chosen = ChosenScale();
    const std::optional<double> x11 = chosen > 0 ? std::nullopt : X11DesktopFactor(window_);
    if (chosen > 0 || x11.has_value()) {
        scale_ = chosen > 0 ? chosen : WindowScale(*x11);
        if (scale_ > 1) {
            SDL_SetWindowSize(window_, StartClientWidth * scale_, StartClientHeight * scale_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        return;
    }
    serverScale_ = true;
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
    if (width > 0) {
        scale_ = WindowScale(static_cast<double>(pixelWidth) / width);
    }
}

// The client area in game pixels: whole blocks of the screen pixels.
void SdlRuntime::Measure() {
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
    SetClientSize(pixelWidth / scale_, pixelHeight / scale_);
}

// The frame is built straight in the surface's pixels; only 32-bit
// surfaces, which every desktop gives, are drawn on.
bool SdlRuntime::TakeSurface(std::string& error) {
    surface_ = SDL_GetWindowSurface(window_);
    surfaceStale_ = false;
    surfacePixels_ = {};
    Frame().Drop();
    if (surface_ == nullptr) {
        error = CurrentDriver() + " gives the window no surface to draw on" + SdlReason();
        return false;
    }
    if (surface_->format->BytesPerPixel != 4) {
        error = "the window's surface has " + std::to_string(surface_->format->BitsPerPixel) +
                "-bit pixels; the game draws on 32-bit ones";
        surface_ = nullptr;
        return false;
    }
    surfacePixels_ = {static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                      surface_->pitch / 4};
    // The surface has the window's screen pixels, or (SDL before 2.28, on a
    // display server that scales windows) the window's size in the
    // desktop's units, which SDL enlarges to the screen pixels itself, by
    // whole pixels too (its texture scaling is "nearest", set in Open).
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSizeInPixels(window_, &pixelWidth, &pixelHeight);
    surfaceScale_ = pixelWidth > 0 ? std::max(1, scale_ * surface_->w / pixelWidth) : scale_;
    if (surfaceScale_ == 1) {
        Frame().DrawInto(surfacePixels_, SurfaceLayout(*surface_->format));
    } else {
        Frame().SetLayout(SurfaceLayout(*surface_->format));
    }
    return true;
}

void SdlRuntime::Close() {
    pads_.CloseAll();
    if (padsStarted_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        padsStarted_ = false;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        surface_ = nullptr;
        surfacePixels_ = {};
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        videoStarted_ = false;
    }
}

void SdlRuntime::ShowGameWindow() {
    SDL_ShowWindow(window_);
}

// A resize since the last frame took the surface away: the new one is had
// as the next frame starts.
void SdlRuntime::RetakeSurface() {
    std::string error;
    if (!TakeSurface(error)) {
        // A game nobody can see must not go on: it ends at the next
        // PumpEvents, where the backend delivers its events.
        std::fprintf(stderr, "ship: cannot draw the game window any more: %s\n", error.c_str());
        surfaceLost_ = true;
        exitStatus_ = 1;
    }
}

bool SdlRuntime::StartFrame(SoftwareFrame& frame) {
    if (surfaceStale_) {
        RetakeSurface();
    }
    if (surfaceScale_ > 1) {
        // A window too small for one block still shows its black.
        frame.Clear(Width(), Height());
        return surfacePixels_.pixels != nullptr;
    }
    if (!frame.HasPixels()) {
        return false;
    }
    frame.Clear();
    return true;
}

void SdlRuntime::PutOnScreen(const SoftwareFrame& frame) {
    if (surfaceStale_) {
        return;  // the surface it was drawn for is gone
    }
    if (surfaceScale_ > 1) {
        frame.EnlargeInto(surfacePixels_, surfaceScale_);
    }
    SDL_UpdateWindowSurface(window_);
}

void SdlRuntime::TakeEvents(bool /*frameDrawn*/) {
    if (surfaceLost_) {
        surfaceLost_ = false;
        Unload();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Deliver(event);
    }
}

void SdlRuntime::Deliver(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            DeliverKey(event.key);
            return;
        case SDL_WINDOWEVENT:
            DeliverWindowEvent(event.window);
            return;
        case SDL_QUIT:
            Unload();
            return;
        case SDL_CONTROLLERDEVICEADDED:
            pads_.Added(event.cdevice.which, events_.Held(),
                        (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0
                            ? nullptr
                            : events_.Game());
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            DeliverPad(event);
            return;
        default:
            return;
    }
}

void SdlRuntime::DeliverWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseHeldKeys();
            pads_.FocusLost();
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Pads held meanwhile play again; keys do once they repeat.
            if (GameWindow* game = events_.Game()) {
                pads_.FocusGained(events_.Held(), *game);
            }
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // A move to an output of another scale keeps the window's size
            // in the desktop's units, so its size in game pixels, with
            // another number of screen pixels.
            if (serverScale_) {
                TakeScale();
            }
            Measure();
            surfaceStale_ = true;
            return;
        case SDL_WINDOWEVENT_CLOSE:
            Unload();
            return;
        default:
            return;
    }
}

// Auto-repeat comes as more key-downs, each delivered.
void SdlRuntime::DeliverKey(const SDL_KeyboardEvent& key) {
    const bool numLock = (key.keysym.mod & KMOD_NUM) != 0;
    const std::int16_t meant = VirtualKeyCode(key.keysym.sym, numLock).value_or(0);
    events_.Key(key.type == SDL_KEYDOWN, KeyOf(key.keysym), meant, ModifierBits(key.keysym.mod));
}

// A pad's controls go the keys' way. A pad pulled out lets go of what it
// held; one pulled out after the game's end is just closed.
void SdlRuntime::DeliverPad(const SDL_Event& event) {
    GameWindow* game = events_.Game();
    if (game == nullptr) {
        if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            pads_.Removed(event.cdevice.which, events_.Held(), nullptr);
        }
        return;
    }
    switch (event.type) {
        case SDL_CONTROLLERDEVICEREMOVED:
            pads_.Removed(event.cdevice.which, events_.Held(), game);
            return;
        case SDL_CONTROLLERAXISMOTION:
            pads_.Axis(event.caxis, events_.Held(), *game);
            return;
        default:
            pads_.Button(event.cbutton, events_.Held(), *game);
            return;
    }
}

// A window that has lost the keyboard hears no more of the keys held in it,
// so each gets its key-up now; otherwise a key held while the focus left
// would stay down for the game (and fire, or turn, for ever). SDL sends
// these key-ups itself as the focus goes; any key still held here gets one
// all the same.
void SdlRuntime::ReleaseHeldKeys() {
    events_.ReleaseAll(ModifierBits(static_cast<Uint16>(SDL_GetModState())));
}

// The close box or a request to end: once the game lets the window close,
// it goes from the screen at once.
void SdlRuntime::Unload() {
    if (events_.Close()) {
        SDL_HideWindow(window_);
    }
}

}  // namespace

std::unique_ptr<Runtime> MakeGameRuntime() {
    return std::make_unique<SdlRuntime>();
}

}  // namespace platform
