#include "programs/ship-icon/icon_svg.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/ship_icon.h"

namespace ship::icon {
namespace {

using Figure = platform::ShipIconFigure;

// The canvas's side in SVG units; the picture scales to any size.
constexpr double Canvas = 64;
// Significant digits of a coordinate: far below a pixel at any icon size.
constexpr int Digits = 6;

// A length in units of the icon's side, on the canvas, written the same way
// in every locale.
std::string Units(double fraction) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), fraction * Canvas,
                                      std::chars_format::general, Digits);
    return {text.data(), result.ptr};
}

std::string At(platform::IconPoint p) {
    return Units(p.x) + " " + Units(p.y);
}

std::string Colour(std::uint32_t rgb) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%06x", static_cast<unsigned>(rgb));
    return text.data();
}

}  // namespace

std::string ShipIconSvg() {
    const std::string side = Units(1);
    // The base first: the sides are drawn over it where they meet.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
           "\">\n"
           "  <!-- The ship, nose up; written by ship-icon from the figure that draws the\n"
           "       bitmap icons and the window's icon. -->\n"
           "  <rect width=\"" +
           side + "\" height=\"" + side + "\" fill=\"" + Colour(Figure::Background) +
           "\"/>\n"
           "  <g fill=\"none\" stroke-width=\"" +
           Units(Figure::StrokeWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
           "    <path d=\"M " +
           At(Figure::RightCorner) + " L " + At(Figure::LeftCorner) + "\" stroke=\"" +
           Colour(Figure::Base) +
           "\"/>\n"
           "    <path d=\"M " +
           At(Figure::LeftCorner) + " L " + At(Figure::Nose) + " L " + At(Figure::RightCorner) +
           "\" stroke=\"" + Colour(Figure::Sides) +
           "\"/>\n"
           "  </g>\n"
           "</svg>\n";
}

}  // namespace ship::icon
