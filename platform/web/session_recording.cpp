#include "platform/web/session_recording.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "platform/forwarding_runtime.h"
#include "tools/record/recording_runtime.h"
#include "tools/record/script_file.h"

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

std::unique_ptr<Runtime> RecordSession(std::unique_ptr<Runtime> page) {
    return std::make_unique<SessionRuntime>(std::make_unique<Session>(std::move(page)));
}

}  // namespace platform

// The session so far as script text, up to the frame on the canvas: what is
// written, and the pass in progress (the page asks between two passes, while
// the game waits for it, with that pass's frame already shown). The text
// stays valid until the next call. Copied only when asked: the recording
// itself only ever appends.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ship_session_script() {
    static std::string snapshot;
    snapshot.clear();
    if (platform::pageSession != nullptr) {
        snapshot = platform::pageSession->script.Text();
        platform::pageSession->recorder.PendingPass(snapshot);
    }
    return snapshot.c_str();
}
