#include "surface/cores/grid.h"
#include "surface/dib/packed_dib.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

struct GridWork {
    PictureReads *reads;
    PictureSize size;
    Grid grid;
    ChannelOut channels[3];
    GridRows rows;
};

// The rows of the grid whose samples the band holds; the bands overlap by
// the row a sample reads across their edge.
bool FillBand(const Band bands[], void *context) {
    GridWork &work = *static_cast<GridWork *>(context);
    const PlaneView planes[3] = {PlaneOf(bands[0], 0), PlaneOf(bands[0], 1), PlaneOf(bands[0], 2)};
    FillGrid(work.grid, work.size, planes, work.channels, &work.rows);
    return true;
}

// The grid's samples into the result's rows, its top row last in memory.
bool FillGridRows(const PictureRows &rows, void *context) {
    GridWork &work = *static_cast<GridWork *>(context);
    ptrdiff_t stride = static_cast<ptrdiff_t>(rows.stride);
    BYTE *top = RowOf(rows, 0);
    work.channels[0] = {top + 2, -stride, 3};  // stored B, G, R
    work.channels[1] = {top + 1, -stride, 3};
    work.channels[2] = {top, -stride, 3};
    work.rows = FirstGridRows(work.grid);
    const bool walked[kMostPictures] = {true};
    return WalkBands(work.reads, walked, GridBox(work.grid, work.size), 1, &FillBand, &work) &&
           work.rows.next == work.grid.rows;
}

}  // namespace

// p.kpl_GetPicture(LeftTop, WidthHeight, Scale) -> the rectangle resampled at Scale result pixels per pixel.
// nil for nil p or points, a rectangle outside the picture, a width or height of 0 or less, Scale <= 0, counts past 32 bits,
// a result whose 24-bit DIB would pass 2^31 − 1 bytes (before anything is drawn or made), and any failure.
REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale) {
    Point corner, extent;
    if (!picture || !ReadPoint(leftTop, &corner) || !ReadPoint(widthHeight, &extent)) return nullptr;
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    GridWork work{&reads, reads.reads[0].size, {}, {}, {}};
    bool planned = PlanGrid(work.size, corner, extent, scale, &work.grid) && work.grid.columns > 0 &&
                   work.grid.rows > 0 && DIBSize(work.grid.columns, work.grid.rows, 24) <= kLargestSize;
    REALpicture result = planned ? NewPicture(work.grid.columns, work.grid.rows, &FillGridRows, &work) : nullptr;
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
