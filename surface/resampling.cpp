#include "surface/resampling.h"

#include "surface/channel_buffers.h"
#include "surface/resampling_grid.h"

namespace surface {

// p.kpl_GetPicture(LeftTop, WidthHeight, Scale) -> the rectangle resampled at Scale result pixels per pixel.
// nil for nil p or points, a rectangle outside the picture, a width or height of 0 or less, Scale <= 0, counts past 32 bits, and any failure.
REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale) {
    Point corner, extent;
    if (!picture || !ReadPoint(leftTop, &corner) || !ReadPoint(widthHeight, &extent)) return nullptr;
    PictureSize size = SizeOf(picture);
    Grid grid;
    if (!PlanGrid(size, corner, extent, scale, &grid)) return nullptr;

    ChannelBuffers buffers = MakeChannelBuffers(picture, grid.columns * grid.rows);  // fits: PlanGrid bounds it
    if (buffers.made) FillGrid(grid, buffers.bytes, size.width, size.height, buffers.out);
    ReleasePlanes(&buffers);
    return MergeChannels(&buffers, grid.columns, grid.rows);
}

}  // namespace surface
