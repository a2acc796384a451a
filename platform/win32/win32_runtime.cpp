// The game window on plain Win32 and GDI. Each frame is drawn in memory by
// the shared software raster and shown with one SetDIBitsToDevice call, so
// the window never shows a half-drawn frame and a shot costs no GDI call.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/held_keys.h"
#include "platform/runtime.h"
#include "platform/software_frame.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/system_tick.h"
#include "platform/win32/xinput_pads.h"
#include "platform/window_error.h"

namespace platform {
namespace {

constexpr const wchar_t* WindowClassName = L"ShipGameWindow";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;  // captioned, resizable
constexpr DWORD WindowExStyle = 0;
constexpr int BitsPerPixel = 32;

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

class Win32Runtime final : public Runtime {
  public:
    ~Win32Runtime() override { Close(); }

    int Run(GameWindow& window) override;
    void ShowGameWindow() override;
    void ClearWindow() override;
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override;
    void DrawCircle(float x, float y, float radius, Colour colour) override;
    float ClientWidth() override { return static_cast<float>(width_); }
    float ClientHeight() override { return static_cast<float>(height_); }
    void PumpEvents() override;
    std::int32_t GetTickCount() override { return SystemTickCount(); }

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Open(std::string& error);
    void Close();
    void Blit(HDC dc) const;
    void Present();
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
    GameWindow* handlers_ = nullptr;
    bool unloaded_ = false;
    HeldKeys held_;
    // Gamepads, looked at once a frame, after the frame's messages.
    XInputPads pads_;
    bool padsDue_ = false;
    int width_ = StartClientWidth;
    int height_ = StartClientHeight;
    // The frame being drawn, then the frame last shown: WM_PAINT shows it
    // again whenever part of the window is uncovered between frames. It is
    // made again at the client's new size by the first frame after a resize.
    SoftwareFrame frame_{DibLayout};
    BITMAPINFO frameInfo_{};
    bool framePending_ = false;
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
    handlers_ = &window;
    window.Form_Load();
    handlers_ = nullptr;
    Close();
    return 0;
}

bool Win32Runtime::Open(std::string& error) {
    instance_ = GetModuleHandleW(nullptr);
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

    // The size asked for is the whole window's: the client area plus the
    // frame and caption this style puts around it.
    RECT bounds{0, 0, StartClientWidth, StartClientHeight};
    if (AdjustWindowRectEx(&bounds, WindowStyle, FALSE, WindowExStyle) == 0) {
        error = SystemError("AdjustWindowRectEx");
        return false;
    }
    window_ = CreateWindowExW(WindowExStyle, WindowClassName, Widen(GameCaption).c_str(),
                              WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, bounds.right - bounds.left,
                              bounds.bottom - bounds.top, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        error = SystemError("CreateWindowEx");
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
        width_ = client.right - client.left;
        height_ = client.bottom - client.top;
    }
    fineTicks_ = StartFineTicks();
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

void Win32Runtime::ClearWindow() {
    frame_.Clear(width_, height_);
    BITMAPINFOHEADER& header = frameInfo_.bmiHeader;
    if (header.biWidth != frame_.Width() || header.biHeight != -frame_.Height()) {
        header.biSize = sizeof(header);
        header.biWidth = frame_.Width();
        header.biHeight = -frame_.Height();  // negative: the first row is the top one
        header.biPlanes = 1;
        header.biBitCount = BitsPerPixel;
        header.biCompression = BI_RGB;
    }
    framePending_ = frame_.HasPixels();
    padsDue_ = true;
}

void Win32Runtime::DrawLine(float x1, float y1, float x2, float y2, Colour colour) {
    frame_.Line(x1, y1, x2, y2, colour);
}

void Win32Runtime::DrawCircle(float x, float y, float radius, Colour colour) {
    frame_.Circle(x, y, radius, colour);
}

// The frame's pixels to the top left of the client area, in one call.
void Win32Runtime::Blit(HDC dc) const {
    SetDIBitsToDevice(
        dc, 0, 0, static_cast<DWORD>(frame_.Width()), static_cast<DWORD>(frame_.Height()), 0, 0, 0,
        static_cast<UINT>(frame_.Height()), frame_.Pixels(), &frameInfo_, DIB_RGB_COLORS);
}

void Win32Runtime::Present() {
    if (framePending_ && frame_.HasPixels()) {
        Blit(dc_);
    }
    framePending_ = false;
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
    if (!frame_.HasPixels()) {
        FillRect(dc, &client, black);
    } else {
        Blit(dc);
        const RECT right{frame_.Width(), 0, client.right, client.bottom};
        const RECT below{0, frame_.Height(), frame_.Width(), client.bottom};
        FillRect(dc, &right, black);
        FillRect(dc, &below, black);
    }
    EndPaint(window_, &paint);
}

void Win32Runtime::PumpEvents() {
    Present();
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
    if (padsDue_) {
        padsDue_ = false;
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
                width_ = LOWORD(lParam);
                height_ = HIWORD(lParam);
            }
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

// Both Ctrl keys are VK_CONTROL, and a held key's repeats are more
// WM_KEYDOWNs, each delivered.
void Win32Runtime::Key(bool down, WPARAM virtualKey, LPARAM lParam) {
    if (unloaded_ || handlers_ == nullptr) {
        return;
    }
    const auto code = static_cast<std::int16_t>(virtualKey & 0xFFU);
    if (down) {
        held_.Press(KeyOf(virtualKey, lParam), code, ModifierBits(), *handlers_);
    } else {
        held_.Release(KeyOf(virtualKey, lParam), code, ModifierBits(), *handlers_);
    }
}

// Windows sends no key-up for a key released while another window has the
// keyboard, so when the game window loses it, the keys still held get
// their key-ups now: otherwise a key held while the player switched away
// would stay down.
void Win32Runtime::ReleaseHeldKeys() {
    if (unloaded_ || handlers_ == nullptr) {
        return;
    }
    held_.ReleaseAll(ModifierBits(), *handlers_);
    pads_.Forget();
}

// Pads count only while the window has the keyboard, as keys do: with the
// focus elsewhere they are not looked at, and what they held was let go
// when the focus went.
void Win32Runtime::PollPads() {
    if (unloaded_ || handlers_ == nullptr || GetFocus() != window_) {
        return;
    }
    pads_.Poll(held_, *handlers_);
}

// The close box, Alt+F4 or a request from outside: the game may keep the
// window open by setting Cancel.
void Win32Runtime::Unload() {
    if (unloaded_ || handlers_ == nullptr) {
        return;
    }
    std::int16_t cancel = 0;
    handlers_->Form_Unload(cancel);
    // Not hidden here: the frame loop ends at its next look and the window
    // goes with it. (Hiding it first would only add a wait where no window
    // manager answers, as under Wine on a bare X server.)
    if (cancel == 0) {
        unloaded_ = true;
    }
}

}  // namespace

std::unique_ptr<Runtime> MakeGameRuntime() {
    return std::make_unique<Win32Runtime>();
}

}  // namespace platform
