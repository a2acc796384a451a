/*
 * Writes one PNG file per shown frame into a folder. Prepare is static and is meant to run once
 * before any frame: it makes the folder and proves it can hold files. Frame numbers each call,
 * paints the drawing calls into the reused picture_ buffer and hands its pixels to the PNG writer.
 * Both return an empty string or one error line.
 */
#include "session/frame_pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "session/file_error.h"
#include "session/png_file.h"

namespace ship::replay {
namespace {

// The number is zero-padded to six digits: frame 42 gives frame-000042.png. Larger numbers just
// grow wider, and 32 bytes hold any long long.
std::string FileName(long long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return name;
}

}  // namespace

std::string FramePictures::Prepare(const std::string& dir) {
    if (dir.empty()) {
        return "the picture folder is an empty name";
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return "cannot make the picture folder " + dir + ": " + ec.message();
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        return "cannot write pictures in " + dir + ": not a folder";
    }
    // Whether files can be made there is only known by making one.
    const std::filesystem::path probe = std::filesystem::path(dir) / ".ship-replay-probe";
    std::FILE* file = std::fopen(probe.string().c_str(), "wb");
    if (file == nullptr) {
        return "cannot write pictures in " + dir + ": " + std::strerror(errno);
    }
    std::fclose(file);
    std::filesystem::remove(probe, ec);
    return {};
}

std::string FramePictures::Frame(int width, int height,
                                 const std::vector<platform::DrawCall>& drawing) {
    // The number is taken before the size check, so a frame with no area still uses up its number.
    const std::string path = (std::filesystem::path(dir_) / FileName(++frameNumber_)).string();
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (const std::string tooLarge = platform::PictureTooLarge(width, height); !tooLarge.empty()) {
        return CannotWrite(path, tooLarge);
    }
    platform::PaintFrame(picture_, width, height, drawing);
    return png::WritePngFile(path, picture_.Buffer(), png::Alpha::Opaque);
}

}  // namespace ship::replay
