#pragma once

#include <string>
#include <vector>

#include "platform/software_frame.h"
#include "session/draw_calls.h"

namespace ship::replay {

// Each shown frame as the window showed it (PaintFrame: its drawing calls
// on a black client area of the frame's size), written as
// DIR/frame-NNNNNN.png (numbered from 1, like the report's frame lines).
class FramePictures {
  public:
    // Makes sure pictures can be written in `dir`, making the folder if it
    // is missing. Returns an empty string, or one line naming the folder and
    // what is wrong.
    static std::string Prepare(const std::string& dir);

    explicit FramePictures(std::string dir) : dir_(std::move(dir)) {}

    // The next frame, drawn on a client area of `width` x `height` pixels. A
    // frame with no area (a window shrunk to nothing) shows nothing and gets
    // no file; its number is left out. Returns an empty string, or one line
    // saying why the picture could not be written.
    std::string Frame(int width, int height, const std::vector<platform::DrawCall>& drawing);

  private:
    std::string dir_;
    long long frameNumber_ = 0;
    // A picture's pixels are 0x00RRGGBB, as a Windows bitmap's.
    platform::SoftwareFrame picture_{platform::DibLayout};
};

}  // namespace ship::replay
