// The site's game: the page's runtime with the session recorded in front of
// it, from its start, as a replay script kept in memory. It is the same
// recorder ship-record puts in front of the desktop window, so the keys
// (from the keyboard, touch and pads alike, all of which reach the game as
// its key events), the sizes and the clock are written as ship-record
// writes them. The page gets the script through ship_session_script()
// (Module.shipSessionScript()) and its "Save session" and "Share link"
// buttons (session_recording.js). The entry points the page calls are
// exported by the site's CMakeLists.txt.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "game/runtime.h"
#include "platform/forwarding_runtime.h"
#include "platform/web/web_runtime.h"
#include "session/recording_runtime.h"
#include "session/script_sinks.h"

// The page's side, in session_recording.js: offers the script on the page.
extern "C" void ship_session_listen();

namespace platform {
namespace {

// The page's runtime, the script and the recorder between them, in the
// order they are made.
struct Session {
    explicit Session(std::unique_ptr<Runtime> runtime) : page(std::move(runtime)) {}

    std::unique_ptr<Runtime> page;
    ship::record::ScriptBuffer script;
    ship::record::RecordingRuntime recorder{*page, script};
};

// The one session of the page, for the page's JavaScript to read.
const Session* pageSession = nullptr;

class SessionRuntime final : public ForwardingRuntime {
  public:
    explicit SessionRuntime(std::unique_ptr<Session> session)
        : ForwardingRuntime(static_cast<Runtime&>(session->recorder)),
          session_(std::move(session)) {}
    SessionRuntime(const SessionRuntime&) = delete;
    SessionRuntime& operator=(const SessionRuntime&) = delete;
    ~SessionRuntime() override {
        if (pageSession == session_.get()) {
            pageSession = nullptr;
        }
    }

    int Run(GameWindow& window) override {
        pageSession = session_.get();
        ship_session_listen();
        return ForwardingRuntime::Run(window);
    }

  private:
    std::unique_ptr<Session> session_;
};

}  // namespace

std::unique_ptr<Runtime> MakeGameRuntime() {
    return std::make_unique<SessionRuntime>(std::make_unique<Session>(MakeBrowserRuntime()));
}

}  // namespace platform

// The session so far as script text, up to the frame on the canvas: what is
// written, and the pass in progress (the page asks between two passes, while
// the game waits for it, with that pass's frame already shown). The text
// stays valid until the next call. Copied only when asked: the recording
// itself only ever appends.
extern "C" const char* ship_session_script() {
    static std::string snapshot;
    snapshot.clear();
    if (platform::pageSession != nullptr) {
        snapshot = platform::pageSession->script.Text();
        platform::pageSession->recorder.PendingPass(snapshot);
    }
    return snapshot.c_str();
}

// The session as the page keeps it in the browser's storage
// (session_keeping.js), a little at a time: the bytes the recorder has
// written so far, the text written from byte `from` on (a view of the
// recording, valid until the game's next pass), and, apart from it, the pass
// in progress, which may still change.
extern "C" std::size_t ship_session_written() {
    return platform::pageSession != nullptr ? platform::pageSession->script.Text().size() : 0;
}

extern "C" const char* ship_session_written_from(std::size_t from) {
    if (platform::pageSession == nullptr) {
        return "";
    }
    const std::string& text = platform::pageSession->script.Text();
    return text.c_str() + std::min(from, text.size());
}

extern "C" const char* ship_session_pending() {
    static std::string pending;
    pending.clear();
    if (platform::pageSession != nullptr) {
        platform::pageSession->recorder.PendingPass(pending);
    }
    return pending.c_str();
}
