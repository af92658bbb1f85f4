// The one sub-pixel sampling rule: a position between pixels takes the four
// pixels around it, weighted by its fractional parts, summed in a fixed
// order and grouping, and truncated. Plane buffers: w bytes per row, rows
// from the top, nothing between them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// One co-ordinate split into its integer part, its fraction and 1 − fraction.
struct Split {
    int32_t i;
    double f, w;
};

// For a co-ordinate above −1 and below the side, whose integer part is
// then a pixel: truncation toward zero, which is the floor for the
// non-negative positions the routines pass.
inline Split SplitAt(double p) {
    int32_t i = static_cast<int32_t>(p);
    double f = p - static_cast<double>(i);
    return {i, f, 1.0 - f};
}

// Whether SplitAt may take p for a side of `side` pixels; false for a NaN.
inline bool Splittable(double p, int32_t side) { return p > -1.0 && p < static_cast<double>(side); }

// The weighted sum of the four neighbours a (ix, iy), b (ix + 1, iy),
// c (ix, iy + 1) and d (ix + 1, iy + 1): the four terms formed and added in
// this order and grouping, truncated, not rounded, and never clamped.
inline int32_t Weighted(double a, double b, double c, double d, Split x, Split y) {
    double s = (b * x.f) * y.w;
    s = s + (a * x.w) * y.w;
    s = s + (c * x.w) * y.f;
    s = s + (d * x.f) * y.f;
    return static_cast<int32_t>(s);
}

// BilinearSample at split co-ordinates: a neighbour in column w or row h is
// not read and counts as 0.
inline int32_t SampleAt(const uint8_t *plane, int32_t w, int32_t h, Split x, Split y) {
    size_t row = static_cast<size_t>(w);
    size_t at = static_cast<size_t>(y.i) * row + static_cast<size_t>(x.i);
    bool right = x.i + 1 < w, down = y.i + 1 < h;
    double a = plane[at];
    double b = right ? plane[at + 1] : 0.0;
    double c = down ? plane[at + row] : 0.0;
    double d = right && down ? plane[at + row + 1] : 0.0;
    return Weighted(a, b, c, d, x, y);
}

// BilinearSample(plane, w, h, x, y): 0 to 255 for 0 <= x <= w − 1 and
// 0 <= y <= h − 1. A position whose integer part lies outside the plane, or
// that is not a number, gives 0 and nothing is read.
inline int32_t BilinearSample(const uint8_t *plane, int32_t w, int32_t h, double x, double y) {
    if (!Splittable(x, w) || !Splittable(y, h)) return 0;
    return SampleAt(plane, w, h, SplitAt(x), SplitAt(y));
}

}  // namespace surface
