// The viewer's side of the program: the same ship.wasm as the game's page,
// run in the viewer's worker (watch_worker.js), whose main it never runs.
// The worker hands it a script's text, has it prepare the session a stretch
// at a time and asks for frames by number; each comes back as canvas pixels
// drawn by the session's SessionView. See watch_page.js. The entry points
// are exported by the site's CMakeLists.txt.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/session_view.h"
#include "session/view_clip.h"

// The worker's side, in watch_page.js: puts Module.shipWatch in place, and
// stops the program saying it ran out of memory.
extern "C" void ship_watch_listen();
extern "C" [[noreturn]] void ship_watch_out_of_memory();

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

// The largest clip the viewer makes: a few minutes of play, more than a
// chat or a forum takes. Past it, the clip stops with a line instead of
// filling the memory the session needs.
constexpr std::size_t MaxClipBytes = std::size_t{128} << 20U;

// The clip being made, and its bytes so far, for the worker to take.
std::unique_ptr<ship::replay::ViewClip>& Clip() {
    static std::unique_ptr<ship::replay::ViewClip> clip;
    return clip;
}

std::vector<std::uint8_t>& ClipBytes() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

// The script's text, written here by the worker before it is read.
std::string& Text() {
    static std::string text;
    return text;
}

const std::uint32_t* PictureOrNull() {
    return View().Picture().HasPixels() ? View().Picture().Pixels() : nullptr;
}

}  // namespace

extern "C" {

// Called by the viewer's worker once the program is ready.
void ship_watch_start() {
    ship_watch_listen();
}

int ship_watch_max_script_bytes() {
    return MaxScriptBytes;
}

// Room for `size` bytes of script text, for the worker to write into.
char* ship_watch_text(int size) {
    Text().assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return Text().data();
}

// Reads the text written; returns an empty string or the parser's line,
// valid until the next call.
const char* ship_watch_load() {
    static std::string error;
    error = View().Open(Text());
    std::string().swap(Text());
    return error.c_str();
}

// Works out the frames and their times (see SessionView::WorkOutFrames).
void ship_watch_work_out_frames() {
    View().WorkOutFrames();
}

int ship_watch_frames() {
    return static_cast<int>(View().Frames());
}

// Every frame's time, ship_watch_frames() of them, valid until the next
// load.
const double* ship_watch_times() {
    return View().FrameTimes().data();
}

// Prepares about `cost` more of the session (see SessionView::Prepare);
// returns whether some is left.
int ship_watch_prepare(double cost, int drawLast) {
    return View().Prepare(static_cast<long long>(cost), drawLast != 0) ? 1 : 0;
}

int ship_watch_ready() {
    return static_cast<int>(View().Ready());
}

// Draws frame `frame`; returns its pixels (RGBA, ship_watch_width() x
// ship_watch_height()), valid until the next call, or null for a frame
// with no area.
const std::uint32_t* ship_watch_show(int frame) {
    View().Show(frame);
    return PictureOrNull();
}

// The frame drawn last, as ship_watch_show returns it.
const std::uint32_t* ship_watch_picture() {
    return PictureOrNull();
}

int ship_watch_width() {
    return View().Picture().Width();
}

int ship_watch_height() {
    return View().Picture().Height();
}

// Starts a clip of frames `first` to `last` (0: the session's first or
// last) as a GIF, with the encoder of ship-replay --gif: the same bytes for
// the same frames. ship_watch_clip_add makes it a piece at a time; it
// returns an empty string, or the line that says why there is no clip,
// valid until the next call. Once ship_watch_clip_finished(), its bytes
// are at ship_watch_clip_bytes(), ship_watch_clip_size() of them, until
// the next clip.
void ship_watch_clip_start(int first, int last) {
    std::vector<std::uint8_t>().swap(ClipBytes());
    ship::replay::ClipRequest request;
    if (first != 0) {
        request.first = first;
    }
    if (last != 0) {
        request.last = last;
    }
    Clip() = std::make_unique<ship::replay::ViewClip>(
        View(), request, [](std::span<const std::uint8_t> more) {
            std::vector<std::uint8_t>& bytes = ClipBytes();
            if (bytes.size() + more.size() > MaxClipBytes) {
                return "the clip would be over " + std::to_string(MaxClipBytes >> 20U) +
                       " MB: make a shorter one";
            }
            bytes.insert(bytes.end(), more.begin(), more.end());
            return std::string();
        });
}

// Adds up to `frames` more frames to the clip started; see above.
const char* ship_watch_clip_add(int frames) {
    static std::string error;
    error = Clip() ? Clip()->Add(frames) : "no clip is being made";
    if (!error.empty()) {
        Clip().reset();
        std::vector<std::uint8_t>().swap(ClipBytes());
    }
    return error.c_str();
}

int ship_watch_clip_done() {
    return Clip() ? static_cast<int>(Clip()->Done()) : 0;
}

int ship_watch_clip_total() {
    return Clip() ? static_cast<int>(Clip()->Total()) : 0;
}

int ship_watch_clip_finished() {
    return Clip() && Clip()->Finished() ? 1 : 0;
}

const std::uint8_t* ship_watch_clip_bytes() {
    return ClipBytes().data();
}

int ship_watch_clip_size() {
    return static_cast<int>(ClipBytes().size());
}

// Lets the clip's memory go, once the worker has its bytes.
void ship_watch_clip_drop() {
    Clip().reset();
    std::vector<std::uint8_t>().swap(ClipBytes());
}

}  // extern "C"

// Memory the browser will not give stops the program with a reason the
// viewer's page can tell apart from a bare abort: a session too large for
// it. (The program has no exceptions, so nothing could catch bad_alloc.)
void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size > 0 ? size : 1)) {
        return memory;
    }
    ship_watch_out_of_memory();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
