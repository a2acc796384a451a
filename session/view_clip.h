#pragma once

#include <memory>
#include <string>

#include "session/clip_plan.h"
#include "session/gif_clip.h"
#include "session/session_view.h"

namespace ship::replay {

// The clip the browser's viewer makes: the frames a request asks for, drawn
// by the viewer's own SessionView and encoded by GifClip, so the bytes are
// those ship-replay --gif writes for the same frames. It is made a few
// frames at a time (Add), so that the viewer's worker answers the page in
// between; the view may show other frames meanwhile, as each frame of the
// clip is drawn by the view afresh. The canvas comes from the window sizes
// the view worked out, so no frame is drawn twice.
class ViewClip {
  public:
    // A clip of `view`'s session (its frames known), its bytes to `output`.
    ViewClip(SessionView& view, const ClipRequest& request, GifClip::Output output);
    ~ViewClip();
    ViewClip(const ViewClip&) = delete;
    ViewClip& operator=(const ViewClip&) = delete;

    // Adds up to `frames` more frames (at least one), and ends the file
    // after the last. Returns an empty string, or one line saying why there
    // is no clip (the request's own faults, as ship-replay says them, or the
    // encoder's); after a failure every call fails the same way.
    std::string Add(long long frames);
    [[nodiscard]] bool Finished() const { return finished_; }
    // The frames added, of the clip's (0 of 0 when the request is refused).
    [[nodiscard]] long long Done() const { return next_ - first_; }
    [[nodiscard]] long long Total() const { return last_ + 1 - first_; }

  private:
    SessionView& view_;
    std::unique_ptr<GifClip> clip_;
    long long first_ = 1;
    long long last_ = 0;
    long long next_ = 1;
    std::string error_;
    bool finished_ = false;
};

}  // namespace ship::replay
