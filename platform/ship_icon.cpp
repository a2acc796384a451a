/*
 * Draws the ship icon by supersampling: each pixel takes a 4 x 4 grid of sample points, SampleAt
 * colours each point by its distance from the figure's three edges, and the samples' channels are
 * averaged. Coordinates are divided by the buffer's shorter side, so the figure stays square in
 * any buffer.
 */
#include "platform/ship_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

using Figure = ShipIconFigure;

// Each pixel is sampled on a Grid x Grid raster to smooth the edges.
constexpr int Grid = 4;

// Projects p onto the line through a and b and clamps the projection to the segment, so a point
// beyond either end is measured to that end, which gives the strokes their round ends.
double DistanceToSegment(IconPoint p, IconPoint a, IconPoint b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The colour the figure has at a point: the sides over the base over the
// background.
std::uint32_t SampleAt(IconPoint p) {
    constexpr double Reach = Figure::StrokeWidth / 2;
    if (DistanceToSegment(p, Figure::LeftCorner, Figure::Nose) <= Reach ||
        DistanceToSegment(p, Figure::Nose, Figure::RightCorner) <= Reach) {
        return Figure::Sides;
    }
    if (DistanceToSegment(p, Figure::RightCorner, Figure::LeftCorner) <= Reach) {
        return Figure::Base;
    }
    return Figure::Background;
}

}  // namespace

void DrawShipIcon(const PixelBuffer& target) {
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    const double side = std::min(target.width, target.height);
    constexpr unsigned Samples = Grid * Grid;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        for (int x = 0; x < target.width; ++x) {
            unsigned r = 0;
            unsigned g = 0;
            unsigned b = 0;
            for (int sy = 0; sy < Grid; ++sy) {
                for (int sx = 0; sx < Grid; ++sx) {
                    const std::uint32_t sample =
                        SampleAt({(x + (sx + 0.5) / Grid) / side, (y + (sy + 0.5) / Grid) / side});
                    r += (sample >> 16U) & 0xFFU;
                    g += (sample >> 8U) & 0xFFU;
                    b += sample & 0xFFU;
                }
            }
            // Averaged with rounding.
            const auto mean = [](unsigned total) { return (total + Samples / 2) / Samples; };
            // With 16 samples, 8 at 255 and 8 at 0 give (2040 + 8) / 16 = 128, and all 16 at 255
            // give 255.
            row[x] = 0xFF000000U | (mean(r) << 16U) | (mean(g) << 8U) | mean(b);
        }
    }
}

}  // namespace platform
