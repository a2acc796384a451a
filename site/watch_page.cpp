// The viewer's side of the program (watch.html): the same ship.wasm as the
// game's page, whose main the viewer never runs. The page hands it a
// script's text and asks for frames by number; each comes back as canvas
// pixels drawn by the session's SessionView. See watch_page.js. The entry points
// are exported by the site's CMakeLists.txt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/session_view.h"
#include "session/view_clip.h"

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

// The last clip made, for the page to take.
std::vector<std::uint8_t>& ClipBytes() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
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

// Makes a clip of frames `first` to `last` (0: the session's first or
// last) as a GIF, with the encoder of ship-replay --gif: the same bytes for
// the same frames. Returns an empty string, or the line that says why there
// is none, valid until the next call. The clip's bytes are at
// ship_watch_clip_bytes(), ship_watch_clip_size() of them, until the next
// clip; the picture is left at frame `last`, so the page shows its frame
// again.
const char* ship_watch_clip(int first, int last) {
    static std::string error;
    std::vector<std::uint8_t>& bytes = ClipBytes();
    bytes.clear();
    ship::replay::ClipRequest request;
    if (first != 0) {
        request.first = first;
    }
    if (last != 0) {
        request.last = last;
    }
    error = ship::replay::ClipFromView(View(), request, [&](std::span<const std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return std::string();
    });
    if (!error.empty()) {
        std::vector<std::uint8_t>().swap(bytes);
    }
    return error.c_str();
}

const std::uint8_t* ship_watch_clip_bytes() {
    return ClipBytes().data();
}

int ship_watch_clip_size() {
    return static_cast<int>(ClipBytes().size());
}

}  // extern "C"
