#include "surface/cores/tally.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/band_walk.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

constexpr int32_t kCounters = 256;
constexpr int32_t kResultSize = 4 * kCounters;

}  // namespace

// p.kpl_GetIntensityDistribution(Plane, Area) -> 256 little-endian 32-bit counters of the plane's values where Area's plane is 0.
// nil for a Plane other than 0, 1, 2, nil p or Area, an Area of another size (nothing converted) and when a picture or the block cannot be made.
REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area) {
    if (plane < 0 || plane > 2) return nullptr;
    if (!picture || !area) return nullptr;
    // An Area that is the picture itself is read once.
    const REALpicture pictures[2] = {picture, area};
    PictureReads reads;
    OpenPictures(pictures, 2, &reads);
    PictureSize size = ReadOf(&reads, 0)->size, areaSize = ReadOf(&reads, 1)->size;
    bool sameSize = areaSize.width == size.width && areaSize.height == size.height;
    // The picture's plane counted where the area's is 0, the two walked in
    // step, then the counters written out.
    auto fill = [&](BYTE *out) {
        Tally tally{};
        const bool walked[kMostPictures] = {true, true};
        bool counted = WalkBands(&reads, walked, WholeOf(size), 0, [&](const Band bands[]) {
            PlaneView values = PlaneOf(bands[0], plane), selection = PlaneOf(bands[1], plane);
            size_t w = static_cast<size_t>(bands[0].box.width);
            for (int32_t y = bands[0].box.top; y < bands[0].box.top + bands[0].box.height; ++y)
                CountSelected(PixelIn(values, 0, y), PixelIn(selection, 0, y), w, values.step, &tally);
            return true;
        });
        if (!counted) return false;
        for (int32_t v = 0; v < kCounters; ++v) {  // little-endian
            uint32_t count = CountOf(tally, v);
            for (int32_t byte = 0; byte < 4; ++byte) out[4 * v + byte] = static_cast<BYTE>(count >> (8 * byte));
        }
        return true;
    };
    REALmemoryBlock result = sameSize ? NewBlock(kResultSize, fill) : nullptr;
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
