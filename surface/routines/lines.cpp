#include <utility>

#include "surface/cores/line_samples.h"
#include "surface/cores/sample_rows.h"
#include "surface/dib/packed_dib.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

// A line being sampled: where its samples go, `step` bytes apart, from
// which planes.
struct LineWork {
    PictureRead *read;
    LineSamples line;
    int32_t planes[3];  // planes[k] into byte k of each sample
    int planeCount;
    BYTE *out;
    size_t step;
};

// Writes samples k to k + n − 1 in row order from the band: a run of
// samples one after the other either way.
void SampleBand(const LineWork &work, const Band &band, int32_t k, int32_t n) {
    int32_t from = InRowOrder(work.line, k), to = InRowOrder(work.line, k + n - 1);
    if (from > to) std::swap(from, to);
    PictureSize size = work.read->size;
    BYTE *out = work.out + static_cast<size_t>(from) * work.step;
    for (int p = 0; p < work.planeCount; ++p)
        SampleLineRun(work.line, from, to + 1, PlaneOf(band, work.planes[p]), size.width, size.height, out + p,
                      work.step);
}

// The line's samples band by band down its box, each band drawing only the
// columns its own samples read; a band that holds none is not drawn. The
// bands overlap by a row, so that a sample reading two rows finds both in
// one. With `draw` false, only the widest band's columns are found.
bool WalkLine(const LineWork &work, bool draw, int32_t *widest) {
    PictureSize size = work.read->size;
    Box box = LineBox(work.line, size);
    int32_t rows = BandRows(box.width);
    if (rows > box.height) rows = box.height;
    const int32_t bottom = box.top + box.height;
    int32_t k = 0;
    for (int32_t top = box.top; k < work.line.count; top += rows - 1) {
        int32_t height = bottom - top < rows ? bottom - top : rows;
        bool last = top + height == bottom;
        int32_t n = last ? work.line.count - k : SamplesUpTo(work.line, size, k, top + height - 1);
        if (n == 0) continue;
        Box columns = LineReach(work.line, size, InRowOrder(work.line, k), InRowOrder(work.line, k + n - 1));
        Box band = {columns.left, top, columns.width, height};
        if (!draw) {
            if (band.width > *widest) *widest = band.width;
        } else {
            Band drawn;
            if (!DrawBand(work.read, band, &drawn)) return false;
            SampleBand(work, drawn, k, n);
        }
        k += n;
    }
    return true;
}

bool SampleLine(BYTE *out, void *context) {
    LineWork &work = *static_cast<LineWork *>(context);
    work.out = out;
    PictureSize size = work.read->size;
    Box box = LineBox(work.line, size);
    int32_t rows = BandRows(box.width), widest = 0;
    WalkLine(work, false, &widest);
    return PrepareBands(work.read, widest, rows > box.height ? box.height : rows) && WalkLine(work, true, &widest);
}

// The colours of the line's samples into the one row of its picture.
bool FillLineRow(const PictureRows &rows, void *context) { return SampleLine(rows.rows, context); }

// The picture's size and the planned line, or false for a refused one;
// nothing is read through a nil point.
bool PlanOn(const PictureRead &read, REALobject pt1, REALobject pt2, double scale, LineSamples *line) {
    Point from, to;
    if (!ReadPoint(pt1, &from) || !ReadPoint(pt2, &to)) return false;
    return PlanLine(read.size, from, to, scale, line);
}

}  // namespace

// p.kpl_GetLineMemoryBlock(Plane, Pt1, Pt2, Scale) -> one byte per sample of the plane from Pt1 towards Pt2.
// nil for nil p or points, an end outside the picture, Scale <= 0 or past 2^31 − 1 samples, a Plane other than 0..2, and any failure.
REALmemoryBlock GetLineMemoryBlock(REALpicture picture, int32_t plane, REALobject pt1, REALobject pt2, double scale) {
    if (!picture || !pt1 || !pt2) return nullptr;
    PictureRead read;
    OpenPicture(picture, &read);
    LineWork work{&read, {}, {plane, 0, 0}, 1, nullptr, 1};
    bool planned = PlanOn(read, pt1, pt2, scale, &work.line) && plane >= 0 && plane <= 2;
    REALmemoryBlock result = planned ? NewBlock(work.line.count, &SampleLine, &work) : nullptr;
    ClosePicture(&read);
    return result;
}

// p.kpl_GetLinePicture(Pt1, Pt2, Scale) -> a picture N × 1 of the colours from Pt1 towards Pt2.
// nil as kpl_GetLineMemoryBlock, for no samples at all, and for more than a 24-bit DIB of 2^31 − 1 bytes holds.
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale) {
    if (!picture || !pt1 || !pt2) return nullptr;
    PictureRead read;
    OpenPicture(picture, &read);
    LineWork work{&read, {}, {2, 1, 0}, 3, nullptr, 3};  // stored blue, green, red
    bool planned = PlanOn(read, pt1, pt2, scale, &work.line) && work.line.count > 0 &&
                   DIBSize(work.line.count, 1, 24) <= kLargestSize;
    REALpicture result = planned ? NewPicture(work.line.count, 1, &FillLineRow, &work) : nullptr;
    ClosePicture(&read);
    return result;
}

}  // namespace surface
