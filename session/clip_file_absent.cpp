// ship-replay built without giflib: it has no clips to give and says so
// before it plays anything.
#include "session/clip_file.h"

namespace ship::replay {

struct ClipFile::Parts {};

ClipFile::ClipFile(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
ClipFile::~ClipFile() = default;

std::unique_ptr<ClipFile> ClipFile::Open(const std::string& /*path*/, std::string& error) {
    error = "--gif is not available: this ship-replay was built without giflib";
    return nullptr;
}

void ClipFile::Plan(const ClipPlan& /*plan*/) {}

void ClipFile::Frame(long long /*number*/, int /*width*/, int /*height*/,
                     const std::vector<platform::DrawCall>& /*drawing*/) {}

std::string ClipFile::Finish() {
    return {};
}

}  // namespace ship::replay
