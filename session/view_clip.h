#pragma once

#include <functional>
#include <string>

#include "session/clip_plan.h"
#include "session/gif_clip.h"
#include "session/session_view.h"

namespace ship::replay {

// Told after each frame of a clip is added: how many are done, of how many.
using ClipProgress = std::function<void(long long done, long long total)>;

// The clip the browser's viewer makes: the frames `request` asks for, drawn
// by the viewer's own SessionView and encoded by GifClip into `output`, so
// the bytes are those ship-replay --gif writes for the same frames. The
// frames are drawn twice, once to find the canvas; the view is left at the
// clip's last frame. Returns an empty string, or one line saying why there
// is no clip.
[[nodiscard]] std::string ClipFromView(SessionView& view, const ClipRequest& request,
                                       const GifClip::Output& output,
                                       const ClipProgress& progress = {});

}  // namespace ship::replay
