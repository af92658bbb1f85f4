// Many samples of one plane at once: the four neighbours of each, taken
// from the plane's bytes and weighed as the sampling rule weighs them, the
// same bits as BilinearSample of the whole picture gives, for a row of the
// resampling grid or a run of a line's samples. Each comes in two forms that
// give the same bits, SSE2 (plain loops) and AVX2 (four Doubles at a time,
// no fused multiply-add); the functions in namespace surface run the AVX2
// form where ProcessorRunsAVX2(), the SSE2 form elsewhere.
//
// The edge rule is the picture's: a neighbour in column `width` or row
// `height` counts 0 and is not read. What the caller guarantees:
//  - the view holds every neighbour inside the picture that has a weight
//    (a neighbour of weight 0 may be left out; it counts 0 and is not read);
//  - for each row y the view holds, the bytes from pixel (left, y) to pixel
//    (right − 1, y) inclusive may be read, those between a step of 3's
//    pixels too (the other planes of the same pixels).
// Nothing else is read: no padding, no byte past a row's last pixel, nor
// before its first, so the last pixels of the last row in memory need no
// slack after them. A sample whose own pixel the view does not hold gives 0.
//
// The grid's fill, by chunks of at most kGridColumns columns:
//   x = SplitGridColumns(x, grid.step, grid.columns − first, planes[0], width, &columns);
//   then for each row j at its y, for each plane k:
//   SampleGridRow(planes[k], height, columns, y, channel k of row j at column first, its step);
// a line, or the part of it a band holds:
//   SampleLineRun(line, from, to, planes[k], width, height, row + from × 3 + k, 3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface/cores/line_samples.h"
#include "surface/cores/plane_view.h"

namespace surface {

// The columns of a grid row, split once and shared by every row of every
// view with the same left, right and step (the three planes of a read, the
// bands of a box). For column i at x: offset[i] = (ix − left) × step, the
// byte of neighbour a from a row's pixel `left`; next[i] that of neighbour b
// where b counts, else offset[i]; fraction[i] the split's f where b counts,
// else 0.0 (b × 0 and 0 × f are the same zero); rest[i] the split's w. A
// column outside the picture or the view has weights 0 and gives 0. About
// 16 KB: one per fill, not one per row.
constexpr size_t kGridColumns = 512;
struct GridColumns {
    size_t count;     // columns split, at most kGridColumns
    size_t windowed;  // the first `windowed`, by fours, through the 16 bytes from each four's first offset
    bool whole;       // every column at a whole pixel: b weighs 0 and a 1
    int32_t offset[kGridColumns], next[kGridColumns];
    double fraction[kGridColumns], rest[kGridColumns];
    // For each four windowed: where in its 16 bytes the four a's lie, then
    // the four b's, each a byte of an int32 whose others are 0x80 (zero).
    uint8_t picks[kGridColumns / 4][32];
};

// SplitGridColumns(x, step, count, view, width, &columns) -> the x after the
// last: columns x, x + step, (x + step) + step, … by repeated addition, at
// most kGridColumns of them, against the view's columns and a picture
// `width` wide.
double SplitGridColumns(double x, double step, size_t count, const PlaneView &view, int32_t width,
                        GridColumns *columns);

// SampleGridRow(view, height, columns, y, out, outStep): the samples
// of the columns at y, sample i to out[i × outStep]. Rows iy and iy + 1 are
// read through the view, row iy alone where the one below weighs 0; y
// outside the picture, or a row iy the view does not hold, gives 0s.
void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep);

// SampleLineRun(line, from, to, view, width, height, out, outStep): samples
// i in [from, to) of the line at LinePosition(line, i), sample i to
// out[(i − from) × outStep]. A position outside the picture or not a number
// gives 0 and reads nothing. 0 <= from <= to.
void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep);

// The two forms, for the choice above and for tests that compare them. The
// AVX2 form may run only where ProcessorRunsAVX2().
namespace sse2 {
void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep);
void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep);
}  // namespace sse2

namespace avx2 {
void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep);
void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep);
}  // namespace avx2

}  // namespace surface
