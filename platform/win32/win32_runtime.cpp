// The game window on plain Win32 and GDI. Each frame is drawn in memory by
// the shared software raster and shown with one SetDIBitsToDevice call, so
// the window never shows a half-drawn frame and a shot costs no GDI call.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/runtime.h"
#include "platform/held_keys.h"
#include "platform/software_frame.h"
#include "platform/software_frame_runtime.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/system_tick.h"
#include "platform/win32/xinput_pads.h"
#include "platform/window_error.h"
#include "platform/window_events.h"

namespace platform {
namespace {

constexpr const wchar_t* WindowClassName = L"ShipGameWindow";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;  // captioned, resizable
constexpr DWORD WindowExStyle = 0;
constexpr int BitsPerPixel = 32;
// The DPI of a desktop at 100%.
constexpr double StandardDpi = USER_DEFAULT_SCREEN_DPI;

// The whole window's size for a client area of `width` x `height` pixels on
// a monitor of `dpi`: the frame and caption are that monitor's.
bool WindowSizeFor(int width, int height, UINT dpi, SIZE& size) {
    RECT bounds{0, 0, width, height};
    if (AdjustWindowRectExForDpi(&bounds, WindowStyle, FALSE, WindowExStyle, dpi) == 0) {
        return false;
    }
    size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    return true;
}

// The Shift argument of the key handlers, as the keyboard stood when the
// key message was sent.
std::int16_t ModifierBits() {
    const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return ShiftBits(held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU));
}

// The physical key a key message comes from: its scan code, and whether it
// is the extended one of a pair (right Ctrl against left Ctrl); a message
// with no scan code (one a program made up) goes by its virtual-key code.
Input KeyOf(WPARAM virtualKey, LPARAM lParam) {
    const auto bits = static_cast<std::uint32_t>(lParam);
    const std::uint32_t scanCode = (bits >> 16U) & 0xFFU;
    const std::uint32_t extended = (bits >> 24U) & 1U;
    if (scanCode != 0) {
        return KeyInput((extended << 8U) | scanCode);
    }
    constexpr std::uint32_t ByVirtualKey = 0x10000U;
    return KeyInput(ByVirtualKey | static_cast<std::uint32_t>(virtualKey & 0xFFU));
}

std::wstring Widen(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

// What went wrong in the last system call, in the system's words: "what
// failed: reason (error N)".
std::string SystemError(const char* what) {
    const DWORD code = GetLastError();
    std::string reason;
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length != 0 && text != nullptr) {
        reason = Narrow(std::wstring(text, length));
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                                   reason.back() == ' ' || reason.back() == '.')) {
            reason.pop_back();
        }
    }
    if (text != nullptr) {
        LocalFree(text);
    }
    if (reason.empty()) {
        reason = "no reason given";
    }
    return std::string(what) + ": " + reason + " (error " + std::to_string(code) + ")";
}

class Win32Runtime final : public SoftwareFrameRuntime {
  public:
    Win32Runtime() : SoftwareFrameRuntime(DibLayout) {}
    ~Win32Runtime() override { Close(); }

    int Run(GameWindow& window) override;
    void ShowGameWindow() override;
    std::int32_t GetTickCount() override { return SystemTickCount(); }

  private:
    void PutOnScreen(const SoftwareFrame& frame) override;
    void TakeEvents(bool frameDrawn) override;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Open(std::string& error);
    bool RegisterWindowClass(std::string& error);
    bool CreateGameWindow(std::string& error);
    void Close();
    void Blit(HDC dc);
    [[nodiscard]] const PixelBuffer& Shown() const;
    void Resize(int width, int height);
    void ChangeDpi(UINT dpi, const RECT& suggested);
    void FitClient(int width, int height);
    void Paint();
    void Key(bool down, WPARAM virtualKey, LPARAM lParam);
    void ReleaseHeldKeys();
    void PollPads();
    void Unload();

    HINSTANCE instance_ = nullptr;
    ATOM windowClass_ = 0;
    HWND window_ = nullptr;
    HDC dc_ = nullptr;  // the window's own device context (CS_OWNDC), kept for its life
    bool fineTicks_ = false;
    WindowEvents events_;
    // Gamepads, looked at once a frame, after the frame's messages.
    XInputPads pads_;
    // Each game pixel is a block of scale_ x scale_ of the window's pixels:
    // the window's DPI over 96, as a whole number (WindowScale). Windows
    // leaves the window's pixels alone because each program declares itself
    // DPI-aware in its manifest (platform/win32/dpi_aware.manifest).
    int scale_ = 1;
    int clientWidth_ = StartClientWidth;  // the window's pixels
    int clientHeight_ = StartClientHeight;
    // The frame (Frame()) is the one being drawn, then the one last shown:
    // WM_PAINT shows it again whenever part of the window is uncovered
    // between frames. It is made again at the client's new size by the first
    // frame after a resize. At a scale above 1 the frame shown is the drawn
    // one enlarged, into enlarged_, at the client's size.
    std::vector<std::uint32_t> enlargedPixels_;
    PixelBuffer enlarged_;
    BITMAPINFO frameInfo_{};
};

int Win32Runtime::Run(GameWindow& window) {
    std::string error;
    if (!Open(error)) {
        Close();
        const std::string line = ReportWindowCannotOpen(error);
        // A program started from the desktop has no console to read that on.
        MessageBoxW(nullptr, Widen(line).c_str(), Widen(GameCaption).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
    pads_.Load();
    events_.Run(window);
    Close();
    return 0;
}

bool Win32Runtime::Open(std::string& error) {
    instance_ = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(error) || !CreateGameWindow(error)) {
        return false;
    }
    dc_ = GetDC(window_);
    if (dc_ == nullptr) {
        error = SystemError("GetDC");
        return false;
    }
    // The system may have made the window smaller than asked (a small
    // screen): the game plays in the client area it really has.
    RECT client{};
    if (GetClientRect(window_, &client) != 0) {
        Resize(client.right - client.left, client.bottom - client.top);
    }
    fineTicks_ = StartFineTicks();
    return true;
}

bool Win32Runtime::RegisterWindowClass(std::string& error) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // CS_OWNDC: one device context for the window's whole life, so showing a
    // frame does not have to get and release one. The redraw styles make a
    // resize repaint the whole client area, black border included.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance_;
    // The icon built into the program; without it the window has the
    // system's default one.
    const auto icon = [this](int widthMetric, int heightMetric) {
        return static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(SHIP_ICON_RESOURCE),
                                             IMAGE_ICON, GetSystemMetrics(widthMetric),
                                             GetSystemMetrics(heightMetric), LR_SHARED));
    };
    windowClass.hIcon = icon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClassName;
    windowClass_ = RegisterClassExW(&windowClass);
    if (windowClass_ == 0) {
        error = SystemError("RegisterClassEx");
        return false;
    }
    return true;
}

// The size asked for is the whole window's: the client area plus the frame
// and caption this style puts around it. Until the window is there, its
// monitor and so its DPI are unknown: it is made at the size for 96 DPI,
// then, still hidden, given the size for its own.
bool Win32Runtime::CreateGameWindow(std::string& error) {
    SIZE size{};
    if (!WindowSizeFor(StartClientWidth, StartClientHeight, USER_DEFAULT_SCREEN_DPI, size)) {
        error = SystemError("AdjustWindowRectExForDpi");
        return false;
    }
    window_ = CreateWindowExW(WindowExStyle, WindowClassName, Widen(GameCaption).c_str(),
                              WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr,
                              nullptr, instance_, this);
    if (window_ == nullptr) {
        error = SystemError("CreateWindowEx");
        return false;
    }
    const UINT dpi = GetDpiForWindow(window_);
    scale_ = WindowScale(dpi / StandardDpi);
    if (WindowSizeFor(StartClientWidth * scale_, StartClientHeight * scale_, dpi, size)) {
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return true;
}

void Win32Runtime::Close() {
    if (fineTicks_) {
        EndFineTicks();
        fineTicks_ = false;
    }
    if (window_ != nullptr) {
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
            dc_ = nullptr;
        }
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (windowClass_ != 0) {
        UnregisterClassW(WindowClassName, instance_);
        windowClass_ = 0;
    }
}

void Win32Runtime::ShowGameWindow() {
    // As the program's starter asked (a shortcut may ask for it maximised).
    ShowWindow(window_, SW_SHOWDEFAULT);
}

// The pixels the window shows: the frame itself at scale 1, else the frame
// enlarged at the last Present (none before the first).
const PixelBuffer& Win32Runtime::Shown() const {
    static const PixelBuffer none;
    if (scale_ == 1) {
        return Frame().HasPixels() ? Frame().Buffer() : none;
    }
    return enlarged_;
}

// The pixels shown, to the top left of the client area, in one call.
void Win32Runtime::Blit(HDC dc) {
    const PixelBuffer& shown = Shown();
    BITMAPINFOHEADER& header = frameInfo_.bmiHeader;
    header.biSize = sizeof(header);
    header.biWidth = shown.pitch;
    header.biHeight = -shown.height;  // negative: the first row is the top one
    header.biPlanes = 1;
    header.biBitCount = BitsPerPixel;
    header.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(shown.width), static_cast<DWORD>(shown.height),
                      0, 0, 0, static_cast<UINT>(shown.height), shown.pixels, &frameInfo_,
                      DIB_RGB_COLORS);
}

void Win32Runtime::PutOnScreen(const SoftwareFrame& frame) {
    if (scale_ > 1) {
        const auto count = static_cast<std::size_t>(clientWidth_) * clientHeight_;
        if (enlargedPixels_.size() != count) {
            enlargedPixels_.assign(count, 0);
        }
        enlarged_ = {enlargedPixels_.data(), clientWidth_, clientHeight_, clientWidth_};
        frame.EnlargeInto(enlarged_, scale_);
    }
    Blit(dc_);
}

// The last frame shown, and black wherever it does not reach: before the
// first frame, and after a resize until the next one.
void Win32Runtime::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(window_, &client);
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const PixelBuffer& shown = Shown();
    if (shown.pixels == nullptr) {
        FillRect(dc, &client, black);
    } else {
        Blit(dc);
        const RECT right{shown.width, 0, client.right, client.bottom};
        const RECT below{0, shown.height, shown.width, client.bottom};
        FillRect(dc, &right, black);
        FillRect(dc, &below, black);
    }
    EndPaint(window_, &paint);
}

void Win32Runtime::TakeEvents(bool frameDrawn) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            // Someone asked the program to end: the same as closing the window.
            Unload();
            continue;
        }
        // Makes the character messages that the window menu's Alt shortcuts need.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (frameDrawn) {
        PollPads();
    }
}

// The window keeps the runtime it belongs to in its user data, from its
// first message on; Windows passes both as numbers, hence the casts. Until
// CreateWindowEx has returned, the system's defaults answer (Open reads the
// size afterwards).
LRESULT CALLBACK Win32Runtime::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): lParam is the CREATESTRUCTW's address
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the user data is the runtime's address
    auto* self = reinterpret_cast<Win32Runtime*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT Win32Runtime::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            Key(message == WM_KEYDOWN, wParam, lParam);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // With Alt held, keys come as system keys. The game sees them
            // like any other (so an arrow released under Alt is released for
            // the game too), and the system still gets Alt+F4 and Alt+Space.
            Key(message == WM_SYSKEYDOWN, wParam, lParam);
            break;
        case WM_SYSCOMMAND:
            // Alt or F10 on its own would open the window menu in a loop of
            // the system's own and stop the game until it closed. The mouse
            // and Alt+Space still open it.
            if ((wParam & 0xFFF0U) == SC_KEYMENU && lParam == 0) {
                return 0;
            }
            break;
        case WM_KILLFOCUS:
            ReleaseHeldKeys();
            return 0;
        case WM_CLOSE:
            Unload();
            return 0;
        case WM_SIZE:
            // A minimised window keeps its size for the game: shrinking the
            // field to nothing would pile the ship and every shot at the edge.
            if (wParam != SIZE_MINIMIZED) {
                Resize(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_DPICHANGED:
            // NOLINTNEXTLINE(performance-no-int-to-ptr): lParam is the suggested RECT's address
            ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ERASEBKGND:
            // WM_PAINT covers every pixel; erasing first would flash black.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// The client area in the window's pixels; the game has whole blocks of them.
void Win32Runtime::Resize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    SetClientSize(width / scale_, height / scale_);
}

// Moved to a monitor of another DPI (or the monitor's changed): the window
// takes the new scale and keeps its size in game pixels, where the system
// suggests putting it.
void Win32Runtime::ChangeDpi(UINT dpi, const RECT& suggested) {
    const int width = Width();
    const int height = Height();
    scale_ = WindowScale(dpi / StandardDpi);
    enlarged_ = {};
    SIZE size{};
    if (!WindowSizeFor(width * scale_, height * scale_, dpi, size)) {
        size = {suggested.right - suggested.left, suggested.bottom - suggested.top};
    }
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    FitClient(width * scale_, height * scale_);
    InvalidateRect(window_, nullptr, FALSE);
}

// Makes the client area exactly `width` x `height` where the frame around
// it is not what the DPI said it would be, and takes the size it has.
void Win32Runtime::FitClient(int width, int height) {
    RECT client{};
    RECT bounds{};
    if (GetClientRect(window_, &client) == 0 || GetWindowRect(window_, &bounds) == 0) {
        return;
    }
    const int wider = width - client.right;
    const int taller = height - client.bottom;
    if (wider != 0 || taller != 0) {
        SetWindowPos(window_, nullptr, 0, 0, bounds.right - bounds.left + wider,
                     bounds.bottom - bounds.top + taller,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(window_, &client);
    }
    // The size may have stayed as it was, and then no WM_SIZE came.
    Resize(client.right, client.bottom);
}

// Both Ctrl keys are VK_CONTROL, and a held key's repeats are more
// WM_KEYDOWNs, each delivered.
void Win32Runtime::Key(bool down, WPARAM virtualKey, LPARAM lParam) {
    const auto code = static_cast<std::int16_t>(virtualKey & 0xFFU);
    events_.Key(down, KeyOf(virtualKey, lParam), code, ModifierBits());
}

// Windows sends no key-up for a key released while another window has the
// keyboard, so when the game window loses it, the keys still held get
// their key-ups now: otherwise a key held while the player switched away
// would stay down.
void Win32Runtime::ReleaseHeldKeys() {
    if (events_.Game() == nullptr) {
        return;
    }
    events_.ReleaseAll(ModifierBits());
    pads_.Forget();
}

// Pads count only while the window has the keyboard, as keys do: with the
// focus elsewhere they are not looked at, and what they held was let go
// when the focus went.
void Win32Runtime::PollPads() {
    GameWindow* game = events_.Game();
    if (game == nullptr || GetFocus() != window_) {
        return;
    }
    pads_.Poll(events_.Held(), *game);
}

// The close box, Alt+F4 or a request from outside: the game may keep the
// window open by setting Cancel. The window is not hidden when it closes:
// the frame loop ends at its next look and the window goes with it. (Hiding
// it first would only add a wait where no window manager answers, as under
// Wine on a bare X server.)
void Win32Runtime::Unload() {
    events_.Close();
}

}  // namespace

std::unique_ptr<Runtime> MakeGameRuntime() {
    return std::make_unique<Win32Runtime>();
}

}  // namespace platform
