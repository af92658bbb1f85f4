#include "surface/resampling.h"

#include "surface/dib_util.h"
#include "surface/pixel_buffers.h"
#include "surface/resampling_grid.h"

namespace surface {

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

    HGLOBAL dib = NewDIB(grid.columns, grid.rows, 24);
    Box box = GridBox(grid, size);
    ReadBack read;
    if (!dib || !ReadPicture(picture, &box, &read)) {
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    BYTE *rows = LockDIBBits(dib);
    if (rows) {
        const PlaneView planes[3] = {PlaneOf(read, 0), PlaneOf(read, 1), PlaneOf(read, 2)};
        ptrdiff_t stride = static_cast<ptrdiff_t>(DIBStride(grid.columns, 24));
        BYTE *top = rows + static_cast<size_t>(grid.rows - 1) * static_cast<size_t>(stride);  // the result's top row
        const ChannelOut channels[3] = {{top + 2, -stride, 3}, {top + 1, -stride, 3}, {top, -stride, 3}};
        FillGrid(grid, planes, channels);
        UnlockDIB(dib);
    }
    ReleaseReadBack(&read);
    if (!rows) {
        GlobalFree(dib);
        return nullptr;
    }
    return PictureOrFree(dib);
}

}  // namespace surface
