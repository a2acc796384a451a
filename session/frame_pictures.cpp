#include "session/frame_pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/raster.h"
#include "session/png_file.h"

namespace ship::replay {
namespace {

// The game's colours are 0x00BBGGRR; a picture's pixels are 0x00RRGGBB.
std::uint32_t PixelOf(platform::Colour colour) {
    const std::uint32_t red = colour & 0xFFU;
    const std::uint32_t green = (colour >> 8U) & 0xFFU;
    const std::uint32_t blue = (colour >> 16U) & 0xFFU;
    return (red << 16U) | (green << 8U) | blue;
}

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
    const std::string path = (std::filesystem::path(dir_) / FileName(++frameNumber_)).string();
    if (width <= 0 || height <= 0) {
        return {};
    }
    if (static_cast<std::int64_t>(width) * height > MaxPictureArea) {
        return "cannot write " + path + ": " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels is more than a picture may have (" +
               std::to_string(MaxPictureArea) + ")";
    }
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const platform::PixelBuffer picture{pixels_.data(), width, height, width};
    // A frame starts with its clear; a frame drawn without one (never, from
    // the game) still starts black rather than from the last picture.
    platform::FillPixels(picture, PixelOf(platform::Background));
    for (const platform::DrawCall& call : drawing) {
        switch (call.kind) {
            case platform::DrawCall::Kind::Clear:
                platform::FillPixels(picture, PixelOf(platform::Background));
                break;
            case platform::DrawCall::Kind::Line:
                platform::PlotLine(picture, call.a, call.b, call.c, call.d, PixelOf(call.colour));
                break;
            case platform::DrawCall::Kind::Circle:
                platform::PlotCircle(picture, call.a, call.b, call.c, PixelOf(call.colour));
                break;
        }
    }
    return png::WritePngFile(path, picture, png::Alpha::Opaque);
}

}  // namespace ship::replay
