#include "platform/ship_icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// The icon's geometry, in units of the icon's side: the ship's corners lie on
// a circle of radius CornerRadius, and its centre sits a quarter of that below
// the middle so that the triangle as a whole is centred vertically. The
// scalable icon file uses the same figures on its 64-unit canvas.
constexpr double CornerRadius = 0.4;
constexpr double CentreX = 0.5;
constexpr double CentreY = 0.5 + CornerRadius / 4;
constexpr double HalfBase = 0.8660254037844386 * CornerRadius;  // sin 120 degrees
constexpr double StrokeWidth = 0.06;

// Each pixel is sampled on a Grid x Grid raster to smooth the edges.
constexpr int Grid = 4;

struct Point {
    double x;
    double y;
};

constexpr Point Nose{CentreX, CentreY - CornerRadius};
constexpr Point RightCorner{CentreX + HalfBase, CentreY + CornerRadius / 2};
constexpr Point LeftCorner{CentreX - HalfBase, CentreY + CornerRadius / 2};

double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Rgb {
    unsigned r;
    unsigned g;
    unsigned b;
};

// The red sides are drawn over the white base where they meet, as in the game.
Rgb SampleAt(Point p) {
    constexpr double Reach = StrokeWidth / 2;
    if (DistanceToSegment(p, LeftCorner, Nose) <= Reach ||
        DistanceToSegment(p, Nose, RightCorner) <= Reach) {
        return {255, 0, 0};
    }
    if (DistanceToSegment(p, RightCorner, LeftCorner) <= Reach) {
        return {255, 255, 255};
    }
    return {0, 0, 0};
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
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < Grid; ++sy) {
                for (int sx = 0; sx < Grid; ++sx) {
                    const Rgb sample =
                        SampleAt({(x + (sx + 0.5) / Grid) / side, (y + (sy + 0.5) / Grid) / side});
                    sum.r += sample.r;
                    sum.g += sample.g;
                    sum.b += sample.b;
                }
            }
            // Averaged with rounding; over black, coverage is just intensity.
            const auto mean = [](unsigned total) { return (total + Samples / 2) / Samples; };
            row[x] = 0xFF000000U | (mean(sum.r) << 16U) | (mean(sum.g) << 8U) | mean(sum.b);
        }
    }
}

}  // namespace platform
