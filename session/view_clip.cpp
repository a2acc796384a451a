/*
 * Encodes a clip a batch at a time: each Add shows the next requested frames through the view and
 * hands their pixels to the GIF encoder, then finishes the file after the last. A refused request
 * leaves no encoder and the error stored, which every later Add returns.
 */
#include "session/view_clip.h"

#include <algorithm>
#include <utility>

namespace ship::replay {

ViewClip::ViewClip(SessionView& view, const ClipRequest& request, GifClip::Output output)
    : view_(view) {
    long long last = 0;
    error_ = ClipEnds(request, view.Frames(), last);
    if (!error_.empty()) {
        return;
    }
    // The canvas is the widest and tallest window over the range, so frames of different sizes all
    // fit.
    const SessionView::WindowSize canvas = view.LargestWindow(request.first.value_or(1), last);
    error_ = CheckClipCanvas(canvas.width, canvas.height);
    if (!error_.empty()) {
        return;
    }
    first_ = request.first.value_or(1);
    last_ = last;
    next_ = first_;
    clip_ = std::make_unique<GifClip>(canvas.width, canvas.height, platform::CanvasLayout,
                                      std::move(output));
}

ViewClip::~ViewClip() = default;

std::string ViewClip::Add(long long frames) {
    if (!error_.empty() || finished_) {
        return error_;
    }
    // Add(0) or a negative count still adds one frame.
    for (long long added = 0; next_ <= last_ && added < std::max(frames, 1LL); ++added) {
        view_.Show(next_);
        // A frame of a window with no area has no pixels: all black.
        error_ = clip_->Frame(view_.Picture().Buffer());
        if (!error_.empty()) {
            return error_;
        }
        ++next_;
    }
    // Finish runs once; afterwards Add returns at once.
    if (next_ > last_) {
        error_ = clip_->Finish();
        finished_ = error_.empty();
    }
    return error_;
}

}  // namespace ship::replay
