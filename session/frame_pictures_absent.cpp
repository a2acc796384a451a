// ship-replay built without libpng: it has no pictures to give and says so
// before it plays anything.
#include "session/frame_pictures.h"

namespace ship::replay {

namespace {
constexpr const char* Absent = "--png is not available: this ship-replay was built without libpng";
}  // namespace

std::string FramePictures::Prepare(const std::string& /*dir*/) {
    return Absent;
}

std::string FramePictures::Frame(int /*width*/, int /*height*/,
                                 const std::vector<platform::DrawCall>& /*drawing*/) {
    return Absent;
}

}  // namespace ship::replay
