#include "surface/line_samples.h"

#include <cmath>

#include "surface/sampling.h"

namespace surface {

namespace {

constexpr double kMostSamples = 2147483647.0;

bool Inside(Point p, PictureSize size) {
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    return !(p.h < 0 || p.h > right || p.v < 0 || p.v > bottom);  // a NaN passes, as it compares false
}

// Pixels from the lower sample's to the one after the higher's, in a side
// of `side` pixels; false when either cannot be split.
bool Span(double a, double b, int32_t side, int32_t *first, int32_t *count) {
    double low = a < b ? a : b, high = a < b ? b : a;
    if (!Splittable(low, side) || !Splittable(high, side)) return false;
    int32_t from = SplitAt(low).i, to = SplitAt(high).i + 1;
    if (to > side - 1) to = side - 1;
    if (to < from) to = from;
    *first = from;
    *count = to - from + 1;
    return true;
}

}  // namespace

Box LineBox(const LineSamples &line, PictureSize size) {
    double x0, y0, x1, y1;
    LinePosition(line, 0, &x0, &y0);
    LinePosition(line, line.count - 1, &x1, &y1);
    Box box;
    if (!Span(x0, x1, size.width, &box.left, &box.width) || !Span(y0, y1, size.height, &box.top, &box.height))
        return WholeOf(size);
    return box;
}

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
