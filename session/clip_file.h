#pragma once

#include <memory>
#include <string>
#include <vector>

#include "session/clip_plan.h"
#include "session/draw_calls.h"

namespace ship::replay {

class GifClip;

// ship-replay --gif: a clip written to a file as the session plays. The
// file appears at its path only when the clip is whole; until then it is
// written beside it, and removed if anything goes wrong.
class ClipFile {
  public:
    // Makes sure the clip can be written at `path`. Returns null, with one
    // line in `error`, when it cannot (or this build has no clips).
    static std::unique_ptr<ClipFile> Open(const std::string& path, std::string& error);
    ~ClipFile();
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;

    // The clip's frames and canvas, before the first frame is shown.
    void Plan(const ClipPlan& plan);
    // Frame `number` of the session has been shown: `width` x `height`
    // pixels drawn by `drawing`. Frames outside the plan are passed over;
    // the first failure stops the clip, and Finish reports it.
    void Frame(long long number, int width, int height,
               const std::vector<platform::DrawCall>& drawing);
    // Ends the clip and puts the file at its path. Returns an empty string,
    // or one line ("cannot write PATH: REASON") and nothing is left behind.
    std::string Finish();

  private:
    struct Parts;
    explicit ClipFile(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
};

}  // namespace ship::replay
