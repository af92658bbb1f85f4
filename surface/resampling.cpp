#include "surface/resampling.h"

#include "surface/dib_util.h"
#include "surface/resampling_grid.h"

namespace surface {

namespace {

// The grid's samples into the result's rows, its top row last in memory.
void FillGridRows(const ReadBack &read, BYTE *rows, const void *planned) {
    const Grid &grid = *static_cast<const Grid *>(planned);
    const PlaneView planes[3] = {PlaneOf(read, 0), PlaneOf(read, 1), PlaneOf(read, 2)};
    ptrdiff_t stride = static_cast<ptrdiff_t>(DIBStride(grid.columns, 24));
    BYTE *top = rows + static_cast<size_t>(grid.rows - 1) * static_cast<size_t>(stride);
    const ChannelOut channels[3] = {{top + 2, -stride, 3}, {top + 1, -stride, 3}, {top, -stride, 3}};  // stored B, G, R
    FillGrid(grid, planes, channels);
}

}  // namespace

// p.kpl_GetPicture(LeftTop, WidthHeight, Scale) -> the rectangle resampled at Scale result pixels per pixel.
// nil for nil p or points, a rectangle outside the picture, a width or height of 0 or less, Scale <= 0, counts past 32 bits,
// a result whose 24-bit DIB would pass 2^31 − 1 bytes (before anything is drawn or made), and any failure.
REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale) {
    Point corner, extent;
    if (!picture || !ReadPoint(leftTop, &corner) || !ReadPoint(widthHeight, &extent)) return nullptr;
    PictureSize size = SizeOf(picture);
    Grid grid;
    if (!PlanGrid(size, corner, extent, scale, &grid)) return nullptr;
    if (grid.columns == 0 || grid.rows == 0 || DIBSize(grid.columns, grid.rows, 24) > kLargestSize) return nullptr;

    return SampledPicture(picture, GridBox(grid, size), grid.columns, grid.rows, &FillGridRows, &grid);
}

}  // namespace surface
