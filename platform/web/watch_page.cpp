// The viewer's side of the program (watch.html): the same ship.wasm as the
// game's page, whose main the viewer never runs. The page hands it a
// script's text and asks for frames by number; each comes back as canvas
// pixels drawn by tools/replay's SessionView. See watch_page.js.
#include <emscripten/em_macros.h>

#include <cstdint>
#include <string>

#include "tools/replay/session_view.h"

// The page's side, in watch_page.js: puts Module.shipWatch in place.
extern "C" void ship_watch_listen();

namespace {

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

// Called by watch.html once the program is ready.
EMSCRIPTEN_KEEPALIVE void ship_watch_open() {
    ship_watch_listen();
}

// Room for `size` bytes of script text, for the page to write into.
EMSCRIPTEN_KEEPALIVE char* ship_watch_text(int size) {
    Text().assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return Text().data();
}

// Reads the text written and plays it through; returns an empty string or
// the parser's line, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ship_watch_load() {
    static std::string error;
    error = View().Load(Text());
    std::string().swap(Text());
    return error.c_str();
}

EMSCRIPTEN_KEEPALIVE int ship_watch_frames() {
    return static_cast<int>(View().Frames());
}

EMSCRIPTEN_KEEPALIVE double ship_watch_time(int frame) {
    return View().FrameTime(frame);
}

// Draws frame `frame`; returns its pixels (RGBA, ship_watch_width() x
// ship_watch_height()), valid until the next call, or null for a frame
// with no area.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* ship_watch_show(int frame) {
    View().Show(frame);
    return View().Picture().HasPixels() ? View().Picture().Pixels() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int ship_watch_width() {
    return View().Picture().Width();
}

EMSCRIPTEN_KEEPALIVE int ship_watch_height() {
    return View().Picture().Height();
}

}  // extern "C"
