#include "session/png_file.h"

#include <png.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/file_error.h"

namespace ship::png {
namespace {

constexpr int BytesPerPixel = 4;
constexpr int OpaqueBytesPerPixel = 3;

// A 32-bit 0xAARRGGBB pixel as it lies in memory, in libpng's terms.
constexpr png_uint_32 InMemoryFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// The picture's colours packed as R, G, B bytes: libpng has no way to skip a
// filler byte in its one-call writer, and the copy costs little next to the
// compression.
std::vector<png_byte> PackOpaque(const platform::PixelBuffer& picture) {
    std::vector<png_byte> packed(static_cast<std::size_t>(picture.width) *
                                 static_cast<std::size_t>(picture.height) * OpaqueBytesPerPixel);
    png_byte* out = packed.data();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = row[x];
            *out++ = static_cast<png_byte>(p >> 16U);
            *out++ = static_cast<png_byte>(p >> 8U);
            *out++ = static_cast<png_byte>(p);
        }
    }
    return packed;
}

}  // namespace

std::string WritePngFile(const std::string& path, const platform::PixelBuffer& picture,
                         Alpha alpha) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        return CannotWrite(path, "the picture is empty");
    }
    if (picture.pitch < picture.width) {
        return CannotWrite(path, "the picture's rows overlap (pitch less than width)");
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    int written = 0;
    if (alpha == Alpha::Kept) {
        // Pictures with alpha are the icons, made once a build and fetched
        // with the site: compressed as well as libpng can.
        image.format = InMemoryFormat;
        written = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels,
                                          picture.pitch * BytesPerPixel, nullptr);
    } else {
        // Three times as fast as the default on a game frame, for files
        // about twice the size: still a few kilobytes.
        image.flags = PNG_IMAGE_FLAG_FAST;
        image.format = PNG_FORMAT_RGB;
        const std::vector<png_byte> packed = PackOpaque(picture);
        written = png_image_write_to_file(&image, path.c_str(), 0, packed.data(),
                                          picture.width * OpaqueBytesPerPixel, nullptr);
    }
    // On failure libpng has already removed what it wrote; its message says why.
    if (written == 0) {
        return CannotWrite(path, image.message);
    }
    return {};
}

}  // namespace ship::png
