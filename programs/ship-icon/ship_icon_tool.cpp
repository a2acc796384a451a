// ship-icon: the game's icon as a file.
//   ship-icon SIZE FILE.png   the icon, SIZE x SIZE pixels (16 to 1024), as a PNG
//   ship-icon --svg FILE.svg  the scalable icon, as SVG
// The build makes the desktop's icons with it, and the Windows build the
// pictures of its .ico.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ship_icon.h"
#include "programs/ship-icon/icon_svg.h"
#include "session/file_error.h"
#include "session/png_file.h"

namespace {

constexpr int MinSize = 16;    // pixels
constexpr int MaxSize = 1024;  // pixels
constexpr int BadUse = 2;      // exit status

int Fail(const std::string& what) {
    std::fprintf(stderr, "ship-icon: %s\n", what.c_str());
    return BadUse;
}

int WritePng(const char* sizeText, const char* path) {
    const std::string_view text(sizeText);
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size < MinSize ||
        size > MaxSize) {
        return Fail("size must be a whole number of pixels from 16 to 1024, not " +
                    std::string(text));
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) *
                                      static_cast<std::size_t>(size));
    const platform::PixelBuffer picture{pixels.data(), size, size, size};
    platform::DrawShipIcon(picture);
    const std::string failure = ship::png::WritePngFile(path, picture, ship::png::Alpha::Kept);
    return failure.empty() ? 0 : Fail(failure);
}

int WriteSvg(const char* path) {
    const std::string svg = ship::icon::ShipIconSvg();
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return Fail(ship::CannotWrite(path, errno));
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        const int error = written ? errno : writeError;
        std::remove(path);
        return Fail(ship::CannotWrite(path, error));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* Usage = "usage: ship-icon SIZE FILE.png | ship-icon --svg FILE.svg";
    if (argc != 3) {
        return Fail(Usage);
    }
    const std::string_view first(argv[1]);
    if (first == "--svg") {
        return WriteSvg(argv[2]);
    }
    if (first.substr(0, 2) == "--") {
        return Fail("unknown option " + std::string(first) + "; " + Usage);
    }
    return WritePng(argv[1], argv[2]);
}
