// WritePngFile against libpng's own reader: what goes in comes back out.
#include "session/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ship::png::Alpha;
using ship::png::WritePngFile;

struct ReadBack {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;  // R, G, B, A per pixel, rows from the top
};

// Uses libpng's simplified reader. The alpha flag is read from the file's own format before the
// format is overwritten with RGBA, which makes libpng convert the pixels and fill in 255 where the
// file has no alpha. A row stride of 0 means tightly packed rows.
ReadBack ReadPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    ReadBack result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE works from the width, height and the RGBA format just set, so the buffer fits
    // the converted image.
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr), 0)
        << image.message;
    return result;
}

class PngFile : public ::testing::Test {
  protected:
    // Each test gets a directory named after itself; it is removed first so files left over from
    // an earlier run cannot affect the checks.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ship-png-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Two rows of three pixels, stored four apart: the fourth pixel of each row
// is padding that must not reach the file.
constexpr int Width = 3;
constexpr int Height = 2;
constexpr int Pitch = 4;
// Each word is 0xAARRGGBB, as the expected bytes show: 0xFF102030 reads back as R 0x10, G 0x20, B
// 0x30. The fourth word of each row is padding and never appears in the output.
const std::vector<std::uint32_t> Picture = {
    0xFF102030, 0x80FF0000, 0x00FFFFFF, 0xDEADBEEF,  //
    0x12000000, 0xFF00FF00, 0x400000FF, 0xDEADBEEF,
};

// With Opaque the top byte is ignored, so the fully transparent 0x00FFFFFF still reads back as
// white with alpha 255.
TEST_F(PngFile, OpaquePicturesDropTheTopByte) {
    std::vector<std::uint32_t> pixels = Picture;
    const fs::path out = dir_ / "opaque.png";
    ASSERT_EQ(WritePngFile(out, {pixels.data(), Width, Height, Pitch}, Alpha::Opaque), "");

    const ReadBack png = ReadPng(out);
    EXPECT_EQ(png.width, Width);
    EXPECT_EQ(png.height, Height);
    EXPECT_FALSE(png.hasAlpha);
    const std::vector<std::uint8_t> expected = {
        0x10, 0x20, 0x30, 255, 0xFF, 0x00, 0x00, 255, 0xFF, 0xFF, 0xFF, 255,
        0x00, 0x00, 0x00, 255, 0x00, 0xFF, 0x00, 255, 0x00, 0x00, 0xFF, 255,
    };
    EXPECT_EQ(png.rgba, expected);
}

// With Kept the top byte becomes the alpha: 0x80FF0000 reads back as FF, 00, 00, 80.
TEST_F(PngFile, KeptAlphaIsEachPixelsOpacity) {
    std::vector<std::uint32_t> pixels = Picture;
    const fs::path out = dir_ / "alpha.png";
    ASSERT_EQ(WritePngFile(out, {pixels.data(), Width, Height, Pitch}, Alpha::Kept), "");

    const ReadBack png = ReadPng(out);
    EXPECT_TRUE(png.hasAlpha);
    const std::vector<std::uint8_t> expected = {
        0x10, 0x20, 0x30, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00,
        0x00, 0x00, 0x00, 0x12, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x40,
    };
    EXPECT_EQ(png.rgba, expected);
}

TEST_F(PngFile, ReplacesAFileAlreadyThere) {
    const fs::path out = dir_ / "frame.png";
    // The old contents are longer than the new PNG, so any untruncated leftover bytes would break
    // the read-back.
    std::ofstream(out) << "not a picture, and longer than the picture that replaces it";
    std::vector<std::uint32_t> pixel = {0x00FFFFFF};
    ASSERT_EQ(WritePngFile(out, {pixel.data(), 1, 1, 1}, Alpha::Opaque), "");
    const ReadBack png = ReadPng(out);
    EXPECT_EQ(png.rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

// Each failure returns "cannot write <path>: <reason>" and leaves no regular file at the path. The
// cases are a missing parent directory, a path that is a directory, zero width, null pixels, and a
// pitch smaller than the width.
TEST_F(PngFile, FailuresSayWhereAndWhyAndLeaveNoFile) {
    std::vector<std::uint32_t> pixels = Picture;
    const platform::PixelBuffer picture{pixels.data(), Width, Height, Pitch};
    // A directory placed at this name makes opening it as a file fail.
    fs::create_directories(dir_ / "taken.png");
    struct Case {
        fs::path path;
        platform::PixelBuffer picture;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {dir_ / "missing" / "frame.png", picture, "No such file or directory"},
        {dir_ / "taken.png", picture, "Is a directory"},
        {dir_ / "empty.png", {pixels.data(), 0, Height, Pitch}, "the picture is empty"},
        {dir_ / "none.png", {nullptr, Width, Height, Pitch}, "the picture is empty"},
        {dir_ / "overlap.png",
         {pixels.data(), Width, Height, Width - 1},
         "the picture's rows overlap (pitch less than width)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WritePngFile(c.path, c.picture, Alpha::Opaque),
                  "cannot write " + c.path.string() + ": " + c.reason);
        EXPECT_FALSE(fs::is_regular_file(c.path));
    }
}

}  // namespace
