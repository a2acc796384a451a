#pragma once

#include <cstdint>

#include "game/constants.h"
#include "platform/raster.h"

// The game's icon: the ship, nose up, with its two red sides and white base on
// black. Every picture of it comes from the figure below: the window's icon
// and the bitmap icons are drawn by DrawShipIcon, and the scalable icon is
// written from the same figure, so they cannot drift apart.
namespace platform {

// A game colour (0x00BBGGRR) as 0xRRGGBB.
constexpr std::uint32_t Rgb(Colour colour) {
    return ((colour & 0xFFU) << 16U) | (colour & 0xFF00U) | ((colour >> 16U) & 0xFFU);
}

struct IconPoint {
    double x;
    double y;
};

// The ship as the icon shows it, in units of the icon's side (0 to 1, y
// down). Its corners lie on a circle of radius CornerRadius, and the circle's
// centre sits a quarter of that below the middle so that the triangle as a
// whole is centred vertically. Sides are strokes of StrokeWidth with round
// ends; the red sides are drawn over the white base where they meet, as in
// the game.
struct ShipIconFigure {
    static constexpr double CornerRadius = 0.4;
    static constexpr double CentreX = 0.5;
    static constexpr double CentreY = 0.5 + CornerRadius / 4;
    static constexpr double HalfBase = 0.8660254037844386 * CornerRadius;  // sin 120 degrees

    static constexpr IconPoint Nose{CentreX, CentreY - CornerRadius};
    static constexpr IconPoint RightCorner{CentreX + HalfBase, CentreY + CornerRadius / 2};
    static constexpr IconPoint LeftCorner{CentreX - HalfBase, CentreY + CornerRadius / 2};
    static constexpr double StrokeWidth = 0.06;

    // The game's own colours, as 0xRRGGBB.
    static constexpr std::uint32_t Background = Rgb(platform::Background);
    static constexpr std::uint32_t Sides = Rgb(Red);
    static constexpr std::uint32_t Base = Rgb(White);
};

// Fills the buffer with the icon as opaque 0xAARRGGBB pixels, edges smoothed,
// scaled to the buffer's shorter side (icons are square).
void DrawShipIcon(const PixelBuffer& target);

}  // namespace platform
