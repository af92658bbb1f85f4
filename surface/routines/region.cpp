#include "surface/cores/grid.h"
#include "surface/dib/packed_dib.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/band_walk.h"
#include "surface/routines/routines.h"

namespace surface {

// p.kpl_GetPicture(LeftTop, WidthHeight, Scale) -> the rectangle resampled at Scale result pixels per pixel.
// nil for nil p or points, a rectangle outside the picture, a width or height of 0 or less, Scale <= 0, counts past 32 bits,
// a result whose 24-bit DIB would pass 2^31 − 1 bytes (before anything is drawn or made), and any failure.
REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale) {
    Point corner, extent;
    if (!picture || !ReadPoint(leftTop, &corner) || !ReadPoint(widthHeight, &extent)) return nullptr;
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    PictureSize size = reads.reads[0].size;
    Grid grid{};
    bool planned = PlanGrid(size, corner, extent, scale, &grid) && grid.columns > 0 && grid.rows > 0 &&
                   DIBSize(grid.columns, grid.rows, 24) <= kLargestSize;
    // The grid's samples into the result's rows, its top row last in memory,
    // band by band: each band gives the rows of the grid whose samples it
    // holds, the bands overlapping by the row a sample reads across their edge.
    auto fill = [&](const PictureRows &rows) {
        ptrdiff_t stride = static_cast<ptrdiff_t>(rows.stride);
        BYTE *top = RowOf(rows, 0);
        const ChannelOut channels[3] = {{top + 2, -stride, 3}, {top + 1, -stride, 3}, {top, -stride, 3}};  // B, G, R
        GridRows next = FirstGridRows(grid);
        const bool walked[kMostPictures] = {true};
        bool walkedAll = WalkBands(&reads, walked, GridBox(grid, size), 1, [&](const Band bands[]) {
            const PlaneView planes[3] = {PlaneOf(bands[0], 0), PlaneOf(bands[0], 1), PlaneOf(bands[0], 2)};
            FillGrid(grid, size, planes, channels, &next);
            return true;
        });
        return walkedAll && next.next == grid.rows;
    };
    REALpicture result = planned ? NewPicture(grid.columns, grid.rows, fill) : nullptr;
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
