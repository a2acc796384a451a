// The viewer's side of the program (watch.html): the same ship.wasm as the
// game's page, whose main the viewer never runs. The page hands it a
// script's text and asks for frames by number; each comes back as canvas
// pixels drawn by the session's SessionView. See watch_page.js. The entry points
// are exported by the site's CMakeLists.txt.
#include <cstdint>
#include <string>

#include "session/session_view.h"

// The page's side, in watch_page.js: puts Module.shipWatch in place.
extern "C" void ship_watch_listen();

namespace {

// The largest script the viewer opens: far more than any session (a
// recording grows by about 19 KB a minute), and little enough that a link
// of a few kilobytes that inflates to more is stopped before it fills the
// memory. The page refuses a larger file, and stops inflating a link there,
// before any of it reaches the program.
constexpr int MaxScriptBytes = 64 << 20;

ship::replay::SessionView& View() {
    static ship::replay::SessionView view;
    return view;
}

// The script's text, written here by the page before it is read.
std::string& Text() {
    static std::string text;
    return text;
}

}  // namespace

extern "C" {

// Called by the viewer (viewer.js) once the program is ready.
void ship_watch_open() {
    ship_watch_listen();
}

int ship_watch_max_script_bytes() {
    return MaxScriptBytes;
}

// Room for `size` bytes of script text, for the page to write into.
char* ship_watch_text(int size) {
    Text().assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return Text().data();
}

// Reads the text written and plays it through; returns an empty string or
// the parser's line, valid until the next call.
const char* ship_watch_load() {
    static std::string error;
    error = View().Load(Text());
    std::string().swap(Text());
    return error.c_str();
}

int ship_watch_frames() {
    return static_cast<int>(View().Frames());
}

double ship_watch_time(int frame) {
    return View().FrameTime(frame);
}

// Draws frame `frame`; returns its pixels (RGBA, ship_watch_width() x
// ship_watch_height()), valid until the next call, or null for a frame
// with no area.
const std::uint32_t* ship_watch_show(int frame) {
    View().Show(frame);
    return View().Picture().HasPixels() ? View().Picture().Pixels() : nullptr;
}

int ship_watch_width() {
    return View().Picture().Width();
}

int ship_watch_height() {
    return View().Picture().Height();
}

}  // extern "C"
