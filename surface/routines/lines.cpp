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

// SampleLine(read, line, planes, count, out, step): the line's samples of
// planes[p] into byte p of each sample, samples `step` bytes apart, from
// its bands as planned, each drawn once through one section made for the
// widest. False on any failure.
bool SampleLine(PictureRead *read, const LineSamples &line, const int32_t planes[], int count, BYTE *out,
                size_t step) {
    PictureSize size = read->size;
    LineBands bands;
    PlanLineBands(line, size, &bands);
    if (!PrepareBands(read, bands.widest, bands.rows)) return false;
    for (int32_t b = 0; b < bands.count; ++b) {
        const LineBand &planned = bands.bands[b];
        Band band;
        if (!DrawBand(read, planned.box, &band)) return false;
        // The band's samples in row order are a run one after the other either way.
        int32_t from = InRowOrder(line, planned.first), to = InRowOrder(line, planned.first + planned.count - 1);
        if (from > to) std::swap(from, to);
        BYTE *at = out + static_cast<size_t>(from) * step;
        for (int p = 0; p < count; ++p)
            SampleLineRun(line, from, to + 1, PlaneOf(band, planes[p]), size.width, size.height, at + p, step);
    }
    return true;
}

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
    LineSamples line;
    bool planned = PlanOn(read, pt1, pt2, scale, &line) && plane >= 0 && plane <= 2;
    REALmemoryBlock result = nullptr;
    if (planned) result = NewBlock(line.count, [&](BYTE *out) { return SampleLine(&read, line, &plane, 1, out, 1); });
    ClosePicture(&read);
    return result;
}

// p.kpl_GetLinePicture(Pt1, Pt2, Scale) -> a picture N × 1 of the colours from Pt1 towards Pt2.
// nil as kpl_GetLineMemoryBlock, for no samples at all, and for more than a 24-bit DIB of 2^31 − 1 bytes holds.
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale) {
    if (!picture || !pt1 || !pt2) return nullptr;
    PictureRead read;
    OpenPicture(picture, &read);
    LineSamples line;
    bool planned =
        PlanOn(read, pt1, pt2, scale, &line) && line.count > 0 && DIBSize(line.count, 1, 24) <= kLargestSize;
    const int32_t planes[3] = {2, 1, 0};  // stored blue, green, red
    REALpicture result = nullptr;
    if (planned)
        result = NewPicture(line.count, 1, [&](const PictureRows &rows) {
            return SampleLine(&read, line, planes, 3, rows.rows, 3);
        });
    ClosePicture(&read);
    return result;
}

}  // namespace surface
