#include "surface/line_samples.h"

#include <cmath>

namespace surface {

namespace {

constexpr double kMostSamples = 2147483647.0;

bool Inside(Point p, PictureSize size) {
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    return !(p.h < 0 || p.h > right || p.v < 0 || p.v > bottom);  // a NaN passes, as it compares false
}

}  // namespace

bool PlanLine(PictureSize size, Point from, Point to, double scale, LineSamples *line) {
    if (!Inside(from, size) || !Inside(to, size)) return false;
    if (scale < 0 || scale == 0) return false;
    double dx = to.h - from.h, dy = to.v - from.v;
    double length = std::sqrt(dy * dy + dx * dx);
    double n = scale * length;
    if (n > kMostSamples) return false;  // an infinite Scale too: no count could finish
    line->x = from.h;
    line->y = from.v;
    line->stepX = dx / n;
    line->stepY = dy / n;
    line->count = n > 0 ? static_cast<int32_t>(std::ceil(n)) : 0;  // 0 for a NaN
    return true;
}

}  // namespace surface
