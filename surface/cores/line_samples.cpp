/*
 * Turns a line across a picture into evenly spaced sample positions and groups them into bands of
 * rows to read. PlanLine comes first; the rest take its start, steps and count as given.
 * PlanLineBands walks the bands downwards, asking SamplesUpTo how many samples each one takes and
 * LineReach which columns those need.
 */
#include "surface/cores/line_samples.h"

#include <cmath>

namespace surface {

namespace {

constexpr double kMostSamples = 2147483647.0;

bool OnPicture(Point p, PictureSize size) {
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    return !(p.h < 0 || p.h > right || p.v < 0 || p.v > bottom);  // a NaN passes, as it compares false
}

// The pixels of one side that positions a and b, and those between, read;
// false when either lies outside.
bool SideReach(double a, double b, int32_t side, int32_t *first, int32_t *count) {
    double low = a < b ? a : b, high = a < b ? b : a;
    if (!Inside(low, side) || !Inside(high, side)) return false;
    Span span = Reach(SplitAt(low), SplitAt(high), side);
    *first = span.first;
    *count = span.count;
    return true;
}

}  // namespace

Box LineReach(const LineSamples &line, PictureSize size, int32_t first, int32_t last) {
    double x0, y0, x1, y1;
    LinePosition(line, first, &x0, &y0);
    LinePosition(line, last, &x1, &y1);
    Box box;
    if (!SideReach(x0, x1, size.width, &box.left, &box.width) || !SideReach(y0, y1, size.height, &box.top, &box.height))
        return WholeOf(size);
    return box;
}

int32_t SamplesUpTo(const LineSamples &line, PictureSize size, int32_t k, int32_t lastRow) {
    int32_t n = 0;
    for (; k + n < line.count; ++n) {
        double x, y;
        LinePosition(line, InRowOrder(line, k + n), &x, &y);
        // Skipped but still counted, so a position outside the picture cannot hold up the samples
        // after it.
        if (!Inside(x, size.width) || !Inside(y, size.height)) continue;
        Split sy = SplitAt(y);
        // With lastRow 7, a sample reading rows 7 and 8 ends the count; the next band overlaps by
        // one row, starts at 7 and holds both.
        if (sy.i + (ReadsNext(sy, size.height) ? 1 : 0) > lastRow) break;
    }
    return n;
}

void PlanLineBands(const LineSamples &line, PictureSize size, LineBands *bands) {
    bands->widest = bands->rows = bands->count = 0;
    BoxBands steps;
    if (!PlanBands(LineBox(line, size), 1, &steps)) return;  // never: a band of rows is 4 or the whole box
    bands->rows = steps.rows;
    Box band = FirstBand(steps);
    for (int32_t k = 0; k < line.count; NextBand(steps, &band)) {
        bool last = band.top + band.height == steps.box.top + steps.box.height;
        // The last band takes whatever is left, which brings k to line.count and ends the loop.
        int32_t n = last ? line.count - k : SamplesUpTo(line, size, k, band.top + band.height - 1);
        if (n == 0) continue;
        Box columns = LineReach(line, size, InRowOrder(line, k), InRowOrder(line, k + n - 1));
        LineBand &planned = bands->bands[bands->count++];
        planned = {{columns.left, band.top, columns.width, band.height}, k, n};
        if (columns.width > bands->widest) bands->widest = columns.width;
        k += n;
    }
}

bool PlanLine(PictureSize size, Point from, Point to, double scale, LineSamples *line) {
    if (!OnPicture(from, size) || !OnPicture(to, size)) return false;
    if (scale < 0 || scale == 0) return false;
    double dx = to.h - from.h, dy = to.v - from.v;
    double length = std::sqrt(dy * dy + dx * dx);
    double n = scale * length;
    if (n > kMostSamples) return false;  // an infinite Scale too: no count could finish
    line->x = from.h;
    line->y = from.v;
    // From (0, 0) to (3, 4) at Scale 2, n is 10: steps near 0.3 and 0.4, the last sample near
    // (2.7, 3.6). A line of no length divides zero by zero, but its count is 0, so no sample uses
    // the steps.
    line->stepX = dx / n;
    line->stepY = dy / n;
    line->count = n > 0 ? static_cast<int32_t>(std::ceil(n)) : 0;  // 0 for a NaN
    return true;
}

}  // namespace surface
