// The resampling grid: columns and rows reached from a rectangle's left and
// top edges by repeated addition of 1 / Scale, and the fill of three
// channels from the pixels of a band of rows at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface/cores/plane_view.h"
#include "surface/geometry/geometry.h"

namespace surface {

// Sample (i, j) lies at (x(i), y(j)): x(0) = left, x(i + 1) = x(i) + step,
// likewise y from top.
struct Grid {
    double left, top, step;
    int32_t columns, rows;  // columns × rows fits a 32-bit count
    double lastX, lastY;    // x(columns − 1) and y(rows − 1), reached by the same additions
};

// Where channel k of result pixel (i, j) goes: first[j × stride + i × step].
struct ChannelOut {
    uint8_t *first;
    ptrdiff_t stride;
    size_t step;
};

// False when the rectangle is refused: outside 0..w − 1 or 0..h − 1, a
// negative width or height, a Scale of 0 or less, or counts that would not
// finish, would not advance or would not fit 32 bits. A size or Scale that
// is not a number gives the counts the additions give, 0 or 1.
bool PlanGrid(PictureSize size, Point leftTop, Point widthHeight, double scale, Grid *grid);

// The pixels a grid with samples reads.
Box GridBox(const Grid &grid, PictureSize size);

// Where the fill has got to: the next row and its y, reached by the additions.
struct GridRows {
    int32_t next;
    double y;
};
inline GridRows FirstGridRows(const Grid &grid) { return {0, grid.top}; }

// Fills three channels of the rows from `rows` on whose samples read only
// pixels the views hold, from three views of one layout (the planes of one
// band), and moves `rows` past them. The views hold the grid's columns
// (GridBox) and, from the next row's on, the rows of a band. The loops run
// on the counts, and each row regenerates its columns by the same additions.
void FillGrid(const Grid &grid, PictureSize size, const PlaneView planes[3], const ChannelOut channels[3],
              GridRows *rows);

}  // namespace surface
