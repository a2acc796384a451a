#include "session/view_clip.h"

#include <algorithm>

namespace ship::replay {

std::string ClipFromView(SessionView& view, const ClipRequest& request,
                         const GifClip::Output& output, const ClipProgress& progress) {
    long long last = 0;
    if (std::string error = ClipEnds(request, view.Frames(), last); !error.empty()) {
        return error;
    }
    const long long first = request.first.value_or(1);
    int width = 0;
    int height = 0;
    for (long long frame = first; frame <= last; ++frame) {
        view.Show(frame);
        width = std::max(width, view.Picture().Width());
        height = std::max(height, view.Picture().Height());
    }
    GifClip clip(width, height, platform::CanvasLayout, output);
    for (long long frame = first; frame <= last; ++frame) {
        view.Show(frame);
        // A frame of a window with no area has no pixels: all black.
        if (std::string error = clip.Frame(view.Picture().Buffer()); !error.empty()) {
            return error;
        }
        if (progress) {
            progress(frame - first + 1, last - first + 1);
        }
    }
    return clip.Finish();
}

}  // namespace ship::replay
