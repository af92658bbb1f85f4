// The resampling grid: columns and rows reached from a rectangle's left and
// top edges by repeated addition of 1 / Scale, and the fill of three channels.
#pragma once

#include <cstdint>

#include "surface/dbl_point.h"
#include "surface/picture_glue.h"

namespace surface {

// Sample (i, j) lies at (x(i), y(j)): x(0) = left, x(i + 1) = x(i) + step,
// likewise y from top.
struct Grid {
    double left, top, step;
    int32_t columns, rows;  // columns × rows fits a 32-bit count
};

// False when the rectangle is refused: outside 0..w − 1 or 0..h − 1, a
// negative width or height, a Scale of 0 or less, or counts that would not
// finish, would not advance or would not fit 32 bits. A size or Scale that
// is not a number gives the counts the additions give, 0 or 1.
bool PlanGrid(PictureSize size, Point leftTop, Point widthHeight, double scale, Grid *grid);

// Fills three channels of columns × rows bytes, row by row, from the three
// planes of a w × h picture. The loops run on the counts, and each row
// regenerates its columns by the same additions.
void FillGrid(const Grid &grid, const uint8_t *const planes[3], int32_t w, int32_t h, uint8_t *const channels[3]);

}  // namespace surface
