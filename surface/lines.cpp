#include "surface/lines.h"

#include "host/services.h"
#include "surface/channel_buffers.h"
#include "surface/line_samples.h"
#include "surface/pixel_buffers.h"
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

// Writes sample i of each plane to byte i of its output, for the planes given.
void SampleLine(const LineSamples &line, PictureSize size, const BYTE *const planes[], BYTE *const out[], int planeCount) {
    for (int32_t i = 0; i < line.count; ++i) {
        double x, y;
        LinePosition(line, i, &x, &y);
        for (int k = 0; k < planeCount; ++k) out[k][i] = static_cast<BYTE>(BilinearSample(planes[k], size.width, size.height, x, y));
    }
}

}  // namespace

// p.kpl_GetLineMemoryBlock(Plane, Pt1, Pt2, Scale) -> one byte per sample of the plane from Pt1 towards Pt2.
// nil for nil p or points, an end outside the picture, Scale <= 0 or past 2^31 − 1 samples, a Plane other than 0..2, and any failure.
REALmemoryBlock GetLineMemoryBlock(REALpicture picture, int32_t plane, REALobject pt1, REALobject pt2, double scale) {
    PictureSize size;
    LineSamples line;
    if (!SetUp(picture, pt1, pt2, scale, &size, &line)) return nullptr;

    REALmemoryBlock result = host::newMemoryBlock(line.count);
    REALmemoryBlock planeBlock = PlaneFromPicture(picture, plane);
    BYTE *out = line.count > 0 ? BytesOf(result) : nullptr;
    const BYTE *bytes = BytesOf(planeBlock);
    bool sampled = result && bytes && (out || line.count == 0);
    if (sampled) SampleLine(line, size, &bytes, &out, 1);
    Release(planeBlock);
    if (!sampled) {
        Release(result);
        return nullptr;
    }
    return result;
}

// p.kpl_GetLinePicture(Pt1, Pt2, Scale) -> a picture N × 1 of the colours from Pt1 towards Pt2.
// nil as kpl_GetLineMemoryBlock, and for no samples at all.
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale) {
    PictureSize size;
    LineSamples line;
    if (!SetUp(picture, pt1, pt2, scale, &size, &line)) return nullptr;

    ChannelBuffers buffers = MakeChannelBuffers(picture, line.count);
    if (buffers.made) SampleLine(line, size, buffers.bytes, buffers.out, 3);
    ReleasePlanes(&buffers);
    return MergeChannels(&buffers, line.count, 1);
}

}  // namespace surface
