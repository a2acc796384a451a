#pragma once

#include <string>

#include "platform/raster.h"

// PNG files of 32-bit pictures, written by libpng: the game's icons and the
// pictures of replayed frames.
namespace ship::png {

// What the top byte of each 32-bit pixel means.
enum class Alpha {
    // 0xAARRGGBB: the top byte is the pixel's opacity, 0 clear to 255 solid,
    // not premultiplied. The file keeps it (8-bit RGBA).
    Kept,
    // 0x00RRGGBB: the top byte is ignored and every pixel is solid, as in a
    // window's picture. The file has no alpha channel (8-bit RGB).
    Opaque,
};

// Writes the picture, rows from the top, each `pitch` pixels after the last,
// to `path` as a PNG, replacing any file there. It favours speed over size
// (libpng's fast setting: no row filters, light compression), as suits
// thousands of frames: a 413 x 380 game frame takes about a millisecond and
// a few kilobytes.
//
// Returns an empty string on success. On failure it returns one line that
// names the path and says what went wrong, such as
// "cannot write out/frame.png: No such file or directory", and leaves no file
// at the path.
[[nodiscard]] std::string WritePngFile(const std::string& path,
                                       const platform::PixelBuffer& picture, Alpha alpha);

}  // namespace ship::png
