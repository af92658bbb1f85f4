// The one sub-pixel sampling rule: a position between pixels takes the four
// pixels around it, weighted by its fractional parts, summed in a fixed
// order and grouping, and truncated. The point, the lines and the grid all
// sample by it, through views of whatever holds the pixels they read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface/cores/plane_view.h"
#include "surface/cores/weighted_sum.h"
#include "surface/geometry/geometry.h"

namespace surface {

// One co-ordinate split into its integer part, its fraction and 1 − fraction.
struct Split {
    int32_t i;
    double f, w;
};

// Whether a sample position lies inside a side of `side` pixels, which its
// integer part is then a pixel of; false for a NaN.
inline bool Inside(double p, int32_t side) { return p > -1.0 && p < static_cast<double>(side); }

// Truncation toward zero, which is the floor for the non-negative positions
// the routines pass. Only for a position Inside.
inline Split SplitAt(double p) {
    int32_t i = static_cast<int32_t>(p);
    double f = p - static_cast<double>(i);
    return {i, f, 1.0 - f};
}

// Whether the sample reads the pixel after its own on this side: one that
// lies in the picture and weighs something. A neighbour of weight 0 adds
// the same bits as one read as 0, so it is never read.
inline bool ReadsNext(Split s, int32_t side) { return s.f != 0 && s.i + 1 < side; }

// The pixels a run of samples reads on one side, from the lowest position
// to the highest: from the lowest's own pixel to the last either end reads.
// Any position between them reads within it, as the integer part of the
// positions moves one way with them.
struct Span {
    int32_t first, count;
};
inline Span Reach(Split low, Split high, int32_t side) {
    int32_t last = high.i + (ReadsNext(high, side) ? 1 : 0);
    int32_t lowLast = low.i + (ReadsNext(low, side) ? 1 : 0);
    if (lowLast > last) last = lowLast;
    return {low.i, last - low.i + 1};
}

// The weighted sum of the four neighbours a (ix, iy), b (ix + 1, iy),
// c (ix, iy + 1) and d (ix + 1, iy + 1), truncated, not rounded, and never
// clamped.
inline int32_t Weighted(double a, double b, double c, double d, Split x, Split y) {
    return static_cast<int32_t>(Weigh(a, b, c, d, x.f, x.w, y.f, y.w));
}

// The sample at split positions inside a picture of `size`, through a view
// that holds every pixel it reads. A neighbour outside the picture, or of
// weight 0, is not read and counts as 0.
inline int32_t SampleAt(const PlaneView &plane, PictureSize size, Split x, Split y) {
    const uint8_t *p = PixelIn(plane, x.i, y.i);
    bool right = ReadsNext(x, size.width), down = ReadsNext(y, size.height);
    ptrdiff_t across = right ? static_cast<ptrdiff_t>(plane.step) : 0, below = down ? plane.stride : 0;
    double a = p[0];
    double b = right ? p[across] : 0.0;
    double c = down ? p[below] : 0.0;
    double d = right && down ? p[below + across] : 0.0;
    return Weighted(a, b, c, d, x, y);
}

// BilinearSample(view, size, x, y): 0 to 255 inside the picture; 0, and
// nothing read, for a position outside it or that is not a number.
inline int32_t BilinearSample(const PlaneView &plane, PictureSize size, double x, double y) {
    if (!Inside(x, size.width) || !Inside(y, size.height)) return 0;
    return SampleAt(plane, size, SplitAt(x), SplitAt(y));
}

// BilinearSample(plane, w, h, x, y) of a plane buffer of the whole picture.
inline int32_t BilinearSample(const uint8_t *plane, int32_t w, int32_t h, double x, double y) {
    return BilinearSample(RasterView(plane, w, h), PictureSize{w, h}, x, y);
}

}  // namespace surface
