// The one sub-pixel sampling rule: a position between pixels takes the four
// pixels around it, weighted by its fractional parts, summed in a fixed
// order and grouping, and truncated. It reads a plane through a view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface/plane_view.h"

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

// BilinearSample at split co-ordinates: a neighbour the view does not hold
// (column w or row h of a whole picture, or one of weight 0 left out of a
// box) is not read and counts as 0. A position whose own pixel the view
// does not hold gives 0.
inline int32_t SampleAt(const PlaneView &plane, Split x, Split y) {
    if (!Holds(plane, x.i, y.i)) return 0;
    const uint8_t *p = PixelIn(plane, x.i, y.i);
    bool right = x.i + 1 < plane.right, down = y.i + 1 < plane.bottom;
    double a = p[0];
    double b = right ? p[plane.step] : 0.0;
    double c = down ? p[plane.stride] : 0.0;
    double d = right && down ? p[plane.stride + static_cast<ptrdiff_t>(plane.step)] : 0.0;
    return Weighted(a, b, c, d, x, y);
}

// BilinearSample(view, x, y): 0 to 255 within the view. A position outside
// it, or that is not a number, gives 0 and nothing is read.
inline int32_t BilinearSample(const PlaneView &plane, double x, double y) {
    if (!Splittable(x, plane.right) || !Splittable(y, plane.bottom)) return 0;
    return SampleAt(plane, SplitAt(x), SplitAt(y));
}

// BilinearSample(plane, w, h, x, y) of a plane buffer: 0 to 255 for
// 0 <= x <= w − 1 and 0 <= y <= h − 1.
inline int32_t BilinearSample(const uint8_t *plane, int32_t w, int32_t h, double x, double y) {
    return BilinearSample(RasterView(plane, w, h), x, y);
}

}  // namespace surface
