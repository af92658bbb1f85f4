#include "surface/distribution.h"

#include "host/services.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"

namespace surface {

namespace {

constexpr int32_t kCounters = 256;
constexpr int32_t kResultSize = 4 * kCounters;

void StoreLittleEndian(BYTE *out, const uint32_t counts[kCounters]) {
    for (int32_t v = 0; v < kCounters; ++v)
        for (int32_t byte = 0; byte < 4; ++byte) out[4 * v + byte] = static_cast<BYTE>(counts[v] >> (8 * byte));
}

}  // namespace

void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, uint32_t counts[256]) {
    // Four tables in turn, so that runs of one value do not wait on one counter.
    uint32_t partial[4][kCounters] = {};
    size_t k = 0;
    for (; k + 4 <= n; k += 4)
        for (size_t lane = 0; lane < 4; ++lane)
            partial[lane][values[k + lane]] += selection[k + lane] == 0;
    for (; k < n; ++k) partial[0][values[k]] += selection[k] == 0;
    for (int32_t v = 0; v < kCounters; ++v)
        counts[v] += partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v];
}

// p.kpl_GetIntensityDistribution(Plane, Area) -> 256 little-endian 32-bit counters of the plane's values where Area's plane is 0.
// nil for a Plane other than 0, 1, 2, nil p or Area, an Area of another size (nothing converted) and when a plane or the block cannot be made.
REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area) {
    if (plane < 0 || plane > 2) return nullptr;
    if (!picture || !area) return nullptr;
    PictureSize size = SizeOf(picture), areaSize = SizeOf(area);
    if (areaSize.width != size.width || areaSize.height != size.height) return nullptr;

    REALmemoryBlock result = host::newMemoryBlock(kResultSize);
    REALmemoryBlock values = PlaneFromPicture(picture, plane);
    REALmemoryBlock selection = PlaneFromPicture(area, plane);
    BYTE *out = BytesOf(result);
    const BYTE *valueBytes = BytesOf(values), *selectionBytes = BytesOf(selection);
    bool counted = out && valueBytes && selectionBytes;
    if (counted) {
        uint32_t counts[kCounters] = {};
        CountSelected(valueBytes, selectionBytes,
                      static_cast<size_t>(size.width) * static_cast<size_t>(size.height), counts);
        StoreLittleEndian(out, counts);
    }
    Release(values);
    Release(selection);
    if (!counted) {
        Release(result);
        return nullptr;
    }
    return result;
}

}  // namespace surface
