#include "surface/lines.h"

#include "host/services.h"
#include "surface/dib_util.h"
#include "surface/line_samples.h"
#include "surface/sampling.h"

namespace surface {

namespace {

// The picture's size and the planned line, or false for a refused one;
// nothing is read through a nil point.
bool SetUp(REALpicture picture, REALobject pt1, REALobject pt2, double scale, PictureSize *size, LineSamples *line) {
    Point from, to;
    if (!picture || !ReadPoint(pt1, &from) || !ReadPoint(pt2, &to)) return false;
    *size = SizeOf(picture);
    return PlanLine(*size, from, to, scale, line);
}

// Writes sample i of planes[k] to out[i × step + k], for the planes given.
void SampleLine(const LineSamples &line, const PlaneView planes[], int planeCount, BYTE *out, size_t step) {
    for (int32_t i = 0; i < line.count; ++i, out += step) {
        double x, y;
        LinePosition(line, i, &x, &y);
        for (int k = 0; k < planeCount; ++k) out[k] = static_cast<BYTE>(BilinearSample(planes[k], x, y));
    }
}

// The colours of the line's samples into the one row of its picture.
void FillLineRow(const ReadBack &read, BYTE *row, const void *line) {
    const PlaneView planes[3] = {PlaneOf(read, 2), PlaneOf(read, 1), PlaneOf(read, 0)};  // stored blue, green, red
    SampleLine(*static_cast<const LineSamples *>(line), planes, 3, row, 3);
}

}  // namespace

// p.kpl_GetLineMemoryBlock(Plane, Pt1, Pt2, Scale) -> one byte per sample of the plane from Pt1 towards Pt2.
// nil for nil p or points, an end outside the picture, Scale <= 0 or past 2^31 − 1 samples, a Plane other than 0..2, and any failure.
REALmemoryBlock GetLineMemoryBlock(REALpicture picture, int32_t plane, REALobject pt1, REALobject pt2, double scale) {
    PictureSize size;
    LineSamples line;
    if (!SetUp(picture, pt1, pt2, scale, &size, &line)) return nullptr;
    if (plane < 0 || plane > 2) return nullptr;

    REALmemoryBlock result = host::newMemoryBlock(line.count);
    if (!result || line.count == 0) return result;  // nothing to read
    BYTE *out = BytesOf(result);
    Box box = LineBox(line, size);
    ReadBack read;
    bool sampled = out && ReadPicture(picture, &box, &read);
    if (sampled) {
        PlaneView view = PlaneOf(read, plane);
        SampleLine(line, &view, 1, out, 1);
        ReleaseReadBack(&read);
    }
    if (!sampled) {
        Release(result);
        return nullptr;
    }
    return result;
}

// p.kpl_GetLinePicture(Pt1, Pt2, Scale) -> a picture N × 1 of the colours from Pt1 towards Pt2.
// nil as kpl_GetLineMemoryBlock, for no samples at all, and for more than a 24-bit DIB of 2^31 − 1 bytes holds.
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale) {
    PictureSize size;
    LineSamples line;
    if (!SetUp(picture, pt1, pt2, scale, &size, &line)) return nullptr;
    if (line.count == 0 || DIBSize(line.count, 1, 24) > kLargestSize) return nullptr;

    return SampledPicture(picture, LineBox(line, size), line.count, 1, &FillLineRow, &line);
}

}  // namespace surface
