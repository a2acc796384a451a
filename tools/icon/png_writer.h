#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// A true-colour PNG with alpha of the given 0xAARRGGBB pixels, row by row
// from the top. The image data is stored uncompressed: the icons
// are small and this needs no compression library.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint32_t>& pixels, int width,
                                    int height);

}  // namespace icon
