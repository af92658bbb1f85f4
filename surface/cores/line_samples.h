// Where a line profile samples: from Pt1 towards Pt2, Scale samples per
// pixel of length, Pt2 itself never sampled; and which pixels its samples
// read, in all or a band of rows at a time.
#pragma once

#include <cstdint>

#include "surface/cores/bands.h"
#include "surface/cores/sampler.h"
#include "surface/geometry/geometry.h"

namespace surface {

// Sample i lies at (i × stepX + x, i × stepY + y); sample 0 at (x, y) itself.
struct LineSamples {
    double x, y, stepX, stepY;
    int32_t count;  // the integers i >= 0 below Scale × length
};

// False when the line is refused: an end outside 0..w − 1 or 0..h − 1, a
// Scale of 0 or less, or more samples than a 32-bit count holds. A length or
// Scale that is not a number gives 0 samples.
bool PlanLine(PictureSize size, Point from, Point to, double scale, LineSamples *line);

// The position of sample i of a planned line: the product, then the sum.
// Sample 0 is the start itself, as a step that overflowed to infinity would
// make 0 × step not a number.
inline void LinePosition(const LineSamples &line, int32_t i, double *x, double *y) {
    if (i == 0) {
        *x = line.x;
        *y = line.y;
        return;
    }
    double d = static_cast<double>(i);
    *x = d * line.stepX + line.x;
    *y = d * line.stepY + line.y;
}

// The pixels samples first to last (in either order) read: each co-ordinate
// of i × step + start moves one way with i, so the two ends bound them. The
// whole picture when an end lies outside it.
Box LineReach(const LineSamples &line, PictureSize size, int32_t first, int32_t last);

// The pixels all the samples of a planned line with samples read.
inline Box LineBox(const LineSamples &line, PictureSize size) { return LineReach(line, size, 0, line.count - 1); }

// The samples in the order of the rows they read: from sample 0 for a line
// that runs down or level, from the last for one that runs up.
inline int32_t InRowOrder(const LineSamples &line, int32_t k) {
    return line.stepY < 0 ? line.count - 1 - k : k;
}

// From the k-th sample in row order on, how many read only rows up to
// `lastRow`: the samples that a band ending there holds, once those of
// the bands above it are taken. One outside the picture reads nothing.
int32_t SamplesUpTo(const LineSamples &line, PictureSize size, int32_t k, int32_t lastRow);

// The bands a line is read in: its box's bands from the top, overlapping by
// a row so that a sample reading two rows finds both in one, each holding
// the samples whose rows it ends on or below, in row order, and reaching
// only the columns those read; a band that holds none is left out. The
// read makes one section for all of them, so the widest must be known
// before any is drawn: the line is planned whole, then drawn.
struct LineBand {
    Box box;
    int32_t first, count;  // samples first to first + count − 1, in row order
};
// Bands of the box of a line on a picture up to kLargestPictureSide, each
// of at least BandRows(kLargestPictureSide) rows but the last.
constexpr int32_t kMostLineBands = (kLargestPictureSide - 2) / (BandRows(kLargestPictureSide) - 1) + 1;
struct LineBands {
    int32_t widest, rows;  // the section the bands are drawn through
    int32_t count;
    LineBand bands[kMostLineBands];
};

// PlanLineBands(line, size, &bands) for a planned line with samples on a
// picture of `size`.
void PlanLineBands(const LineSamples &line, PictureSize size, LineBands *bands);

}  // namespace surface
