#include "surface/distribution.h"

#include "host/services.h"
#include "surface/picture_glue.h"
#include "surface/read_back.h"

namespace surface {

namespace {

constexpr int32_t kCounters = 256;
constexpr int32_t kResultSize = 4 * kCounters;

void StoreLittleEndian(BYTE *out, const Tally &tally) {
    for (int32_t v = 0; v < kCounters; ++v) {
        uint32_t count = tally.partial[0][v] + tally.partial[1][v] + tally.partial[2][v] + tally.partial[3][v];
        for (int32_t byte = 0; byte < 4; ++byte) out[4 * v + byte] = static_cast<BYTE>(count >> (8 * byte));
    }
}

}  // namespace

void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, size_t step, Tally *tally) {
    size_t k = 0;
    for (; k + 4 <= n; k += 4)
        for (size_t lane = 0; lane < 4; ++lane)
            tally->partial[lane][values[(k + lane) * step]] += selection[(k + lane) * step] == 0;
    for (; k < n; ++k) tally->partial[0][values[k * step]] += selection[k * step] == 0;
}

// p.kpl_GetIntensityDistribution(Plane, Area) -> 256 little-endian 32-bit counters of the plane's values where Area's plane is 0.
// nil for a Plane other than 0, 1, 2, nil p or Area, an Area of another size (nothing converted) and when a picture or the block cannot be made.
REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area) {
    if (plane < 0 || plane > 2) return nullptr;
    if (!picture || !area) return nullptr;
    PictureSize size = SizeOf(picture), areaSize = SizeOf(area);
    if (areaSize.width != size.width || areaSize.height != size.height) return nullptr;

    REALmemoryBlock result = host::newMemoryBlock(kResultSize);
    BYTE *out = BytesOf(result);
    // An Area that is the picture itself is read once.
    const REALpicture pictures[2] = {picture, area};
    ReadBack reads[2] = {};
    const ReadBack *of[2] = {};
    of[0] = out ? ReadShared(pictures, 0, reads, of) : nullptr;
    of[1] = of[0] ? ReadShared(pictures, 1, reads, of) : nullptr;
    const ReadBack *values = of[0], *marks = of[1];
    bool counted = marks && marks->box.width == values->box.width && marks->box.height == values->box.height;
    if (counted) {
        Tally tally{};
        PlaneView v = PlaneOf(*values, plane), s = PlaneOf(*marks, plane);
        size_t w = static_cast<size_t>(values->box.width);
        for (int32_t y = 0; y < values->box.height; ++y) CountSelected(PixelIn(v, 0, y), PixelIn(s, 0, y), w, v.step, &tally);
        StoreLittleEndian(out, tally);
    }
    for (ReadBack &read : reads) ReleaseReadBack(&read);
    if (!counted) {
        Release(result);
        return nullptr;
    }
    return result;
}

}  // namespace surface
