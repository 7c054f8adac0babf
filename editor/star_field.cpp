#include "editor/star_field.h"

#include "platform/drawing.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kStarCount = 1000;
// Stars nearer than this are not drawn; they go back to the far end.
constexpr double kNearest = 0.1;
constexpr double kDepth = 2.0;
constexpr double kSpeed = 0.3;

struct Star {
    double x;  // -0.5 .. 0.5 across the field
    double y;
    double z;  // distance; the far end is kNearest + kDepth
};

std::vector<Star>& Stars()
{
    static std::vector<Star> stars = [] {
        std::mt19937 generator(20240501u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Star> made(kStarCount);
        for (Star& star : made) {
            star.x = 0.5 - unit(generator);
            star.y = 0.5 - unit(generator);
            star.z = 1.0 - 2.0 * unit(generator);
        }
        return made;
    }();
    return stars;
}

}  // namespace

void DrawStarField(int left, int top, int width, int height, const Colour& background,
                   double frameTime)
{
    const double centreX = left + width / 2.0;
    const double centreY = top + height / 2.0;
    const double scale = 1.5 * std::max(width, height);
    const Colour white{255, 255, 255, 255};
    for (Star& star : Stars()) {
        // A star made behind the viewer, or at the viewer, would be projected through a zero or
        // negative distance; it is drawn once it has wrapped round to the far end.
        if (star.z >= kNearest) {
            Colour colour = background;
            colour.Blend(white, static_cast<float>((kNearest + kDepth - star.z) * 0.5));
            DrawFilledBox(static_cast<int>(star.x / star.z * scale + centreX),
                          static_cast<int>(star.y / star.z * scale + centreY), 3, 3, colour);
        }
        star.z -= frameTime * kSpeed;
        if (star.z < kNearest) {
            star.z += kDepth;
        }
    }
}
