// ship-icon-png SIZE FILE: writes the game's icon, SIZE x SIZE pixels, as a
// PNG to FILE. The build makes the desktop's bitmap icons with it.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/ship_icon.h"
#include "tools/icon/png_writer.h"

namespace {

// The bounds on SIZE; the error message below repeats them.
constexpr int MinSize = 16;    // pixels
constexpr int MaxSize = 1024;  // pixels

// Every failure, bad usage or a failed write, exits with status 2 after one stderr line prefixed
// with the program name.
int Fail(const char* what, const char* detail) {
    std::fprintf(stderr, "ship-icon-png: %s%s\n", what, detail);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Fail("usage: ship-icon-png SIZE FILE", "");
    }
    const char* sizeText = argv[1];
    const char* sizeEnd = sizeText + std::strlen(sizeText);
    int size = 0;
    // end must reach sizeEnd, so "32px" is refused. from_chars also refuses a leading space or
    // '+'.
    const auto [end, error] = std::from_chars(sizeText, sizeEnd, size);
    if (error != std::errc{} || end != sizeEnd || size < MinSize || size > MaxSize) {
        return Fail("size must be a whole number of pixels from 16 to 1024, not ", sizeText);
    }

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) *
                                      static_cast<std::size_t>(size));
    // The vector is value-initialised, so the icon is drawn onto size*size zero pixels.
    platform::DrawShipIcon({pixels.data(), size, size, size});
    const std::vector<std::uint8_t> png = icon::EncodePng(pixels, size, size);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    // Checked after close, because a failed open, write or final flush each leave the stream
    // failed.
    if (!out) {
        return Fail("cannot write ", argv[2]);
    }
    return 0;
}
