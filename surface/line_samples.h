// Where a line profile samples: from Pt1 towards Pt2, Scale samples per
// pixel of length, Pt2 itself never sampled.
#pragma once

#include <cstdint>

#include "surface/dbl_point.h"
#include "surface/picture_glue.h"
#include "surface/read_back.h"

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

// The pixels the samples of a planned line with samples read: from the
// first and the last sample, since each co-ordinate of i × step + start
// moves one way with i, to one column and row past them where the picture
// has them. The whole picture for a sample that could not be split.
Box LineBox(const LineSamples &line, PictureSize size);

}  // namespace surface
