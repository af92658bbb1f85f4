#include <cstring>

#include "host/services.h"
#include "surface/cores/channel_order.h"
#include "surface/cores/merge_plan.h"
#include "surface/cores/plane_rows.h"
#include "surface/dib/packed_dib.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/band_walk.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

bool IsPlane(int32_t plane) { return plane >= 0 && plane <= 2; }
bool IsChannel(int32_t c) { return c >= 0 && c <= 3; }

// New blocks of stride × height bytes whose first width × height hold the
// planes asked for of the k-th picture given, blocks[i] plane planes[i], top
// row first, from one walk of the picture; the bytes behind them are as the
// host made them. None for a picture that cannot be read, or when a block
// of that size cannot be had; nothing is drawn for either.
bool PlaneBlocks(PictureReads *reads, int k, const int32_t planes[], int count, REALmemoryBlock blocks[]) {
    PictureRead *read = ReadOf(reads, k);
    if (!read || !Readable(*read)) return false;
    int64_t size = DIBImageSize(read->size.width, read->size.height, 24);
    if (size > kLargestSize) return false;
    return NewBlocks(count, static_cast<int32_t>(size), blocks, [&](BYTE *const out[]) {
        return WalkWhole(reads, k, [&](const Band bands[]) {
            const Band &band = bands[k];
            size_t w = static_cast<size_t>(band.box.width);
            for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
                for (int i = 0; i < count; ++i) {
                    PlaneView view = PlaneOf(band, planes[i]);
                    CopySpaced<1>(out[i] + static_cast<size_t>(y) * w, PixelIn(view, 0, y), w, view.step);
                }
            return true;
        });
    });
}

// The picture's pixels with their channels reordered.
REALpicture Reordered(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    PictureSize size = reads.reads[0].size;
    REALpicture result = nullptr;
    if (Readable(reads.reads[0]))
        result = NewPicture(size.width, size.height, [&](const PictureRows &rows) {
            return WalkWhole(&reads, 0, [&](const Band bands[]) {
                const Band &band = bands[0];
                for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
                    ReorderChannels(RowIn(band, y), RowOf(rows, y), band.box.width, r, g, b);
                return true;
            });
        });
    ClosePictures(&reads);
    return result;
}

// A new picture of `size` whose channel k is the raster rasters[k] where it
// has bytes, the plane k of the k-th picture given where walked[k] (those
// walked in step), and 0 otherwise. A picture that cannot be drawn
// contributes nothing, as if it were nil: its channel goes back to 0 and
// the others are walked again without it.
REALpicture Merged(PictureReads *reads, PictureSize size, const PlaneView rasters[3], bool walked[3]) {
    return NewPicture(size.width, size.height, [&](const PictureRows &rows) {
        size_t w = static_cast<size_t>(rows.width);
        // Row by row, each row's channels while it is at hand.
        for (int32_t y = 0; y < rows.height; ++y)
            for (int32_t k = 0; k < 3; ++k)
                if (rasters[k].first) CopySpaced<3>(RowOf(rows, y) + (2 - k), PixelIn(rasters[k], 0, y), w, 1);
        auto copyWalked = [&](const Band bands[]) {
            const Box &box = bands[0].box;  // the same rows in every band of the walk
            for (int32_t y = box.top; y < box.top + box.height; ++y)
                for (int32_t k = 0; k < 3; ++k) {
                    if (!walked[k]) continue;
                    PlaneView view = PlaneOf(bands[k], k);
                    CopySpaced<3>(RowOf(rows, y) + (2 - k), PixelIn(view, 0, y), w, view.step);
                }
            return true;
        };
        while ((walked[0] || walked[1] || walked[2]) && !WalkBands(reads, walked, WholeOf(size), 0, copyWalked)) {
            bool dropped = false;
            for (int32_t k = 0; k < 3; ++k) {
                if (!walked[k] || !ReadOf(reads, k)->failed) continue;
                walked[k] = false;
                dropped = true;
                for (int32_t y = 0; y < rows.height; ++y) {
                    BYTE *row = RowOf(rows, y) + (2 - k);
                    for (size_t x = 0; x < w; ++x) row[3 * x] = 0;
                }
            }
            if (!dropped) return false;
        }
        return true;
    });
}

}  // namespace

// p.kpl_GetPlaneMemoryBlock(Plane) -> the plane's bytes, top row first, in a block of stride × height bytes.
// nil for a Plane other than 0, 1, 2 (nothing drawn) and for nil.
REALmemoryBlock GetPlaneMemoryBlock(REALpicture picture, int32_t plane) {
    if (!IsPlane(plane) || !picture) return nullptr;
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    REALmemoryBlock block = nullptr;
    PlaneBlocks(&reads, 0, &plane, 1, &block);
    ClosePictures(&reads);
    return block;
}

// p.kpl_GetPlanePicture(Plane, BW) -> that channel alone, or with BW grey from it.
// nil for a Plane other than 0, 1, 2, for nil and when the picture cannot be converted or made.
REALpicture GetPlanePicture(REALpicture picture, int32_t plane, RBBooleanArg bw) {
    if (!IsPlane(plane) || !picture) return nullptr;
    bool grey = (bw & 0xFF) != 0;
    const bool into[3] = {grey || plane == 0, grey || plane == 1, grey || plane == 2};  // channel k (0 red) takes the plane
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    PictureSize size = reads.reads[0].size;
    REALpicture result = nullptr;
    if (Readable(reads.reads[0]))
        result = NewPicture(size.width, size.height, [&](const PictureRows &rows) {
            return WalkWhole(&reads, 0, [&](const Band bands[]) {
                const Band &band = bands[0];
                PlaneView view = PlaneOf(band, plane);
                size_t w = static_cast<size_t>(band.box.width);
                for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
                    for (int32_t k = 0; k < 3; ++k)
                        if (into[k]) CopySpaced<3>(RowOf(rows, y) + (2 - k), PixelIn(view, 0, y), w, view.step);
                return true;
            });
        });
    ClosePictures(&reads);
    return result;
}

// p.kpl_ChangeRGBtoBGR -> a copy with red and blue exchanged.
// nil for nil and when the picture cannot be converted or made.
REALpicture ChangeRGBtoBGR(REALpicture picture) {
    if (!picture) return nullptr;
    return Reordered(picture, 2, 1, 0);
}

// p.kpl_ChangeRGBOrder(r, g, b) -> a copy whose channels come from r, g, b (0 red, 1 green, 2 blue, 3 zero).
// nil for nil, any of r, g, b outside 0..3 (nothing converted), and when the picture cannot be converted or made.
REALpicture ChangeRGBOrder(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    if (!picture) return nullptr;
    if (!IsChannel(r) || !IsChannel(g) || !IsChannel(b)) return nullptr;
    return Reordered(picture, r, g, b);
}

// kpl_MergePlaneMemoryBlock(w, h, r, g, b) -> a w × h picture, pixel (i, j) from byte j × w + i of r, g, b (0 for nil).
// nil for w or h of 0 or less, a block shorter than w × h or without bytes, and a picture that cannot be made.
REALpicture MergePlaneMemoryBlock(int32_t w, int32_t h, REALmemoryBlock r, REALmemoryBlock g, REALmemoryBlock b) {
    if (w <= 0 || h <= 0) return nullptr;
    int64_t n = static_cast<int64_t>(w) * static_cast<int64_t>(h);
    REALmemoryBlock blocks[3] = {r, g, b};
    for (REALmemoryBlock block : blocks)
        if (block && host::memoryBlockGetSize(block) < n) return nullptr;

    PlaneView rasters[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (!blocks[k]) continue;
        const BYTE *bytes = BytesOf(blocks[k]);
        if (!bytes) return nullptr;
        rasters[k] = RasterView(bytes, w, h);
    }
    PictureReads none{};
    bool walked[3] = {};
    return Merged(&none, {w, h}, rasters, walked);
}

// kpl_MergePlanePicture(r, g, b) -> the red of r, green of g, blue of b, at the size of the first that is not nil.
// nil when all three are nil; a nil picture, or one that cannot be read, gives 0 in its channel.
REALpicture MergePlanePicture(REALpicture r, REALpicture g, REALpicture b) {
    const REALpicture pictures[3] = {r, g, b};
    int first = r ? 0 : g ? 1 : b ? 2 : -1;
    if (first < 0) return nullptr;
    PictureReads reads;
    OpenPictures(pictures, 3, &reads);
    PictureSize size = ReadOf(&reads, first)->size;
    MergeInput inputs[3];
    for (int k = 0; k < 3; ++k) {
        const PictureRead *read = ReadOf(&reads, k);
        inputs[k] = {reads.of[k], read && Readable(*read), read ? read->size : PictureSize{}};
    }
    MergePlan plan;
    bool fits = PlanMerge(size, inputs, &plan);

    // The rasters' blocks, each picture's planes from one walk of it; one
    // that cannot be had leaves its channels 0, one too short for the
    // result's pixels gives no result.
    int64_t n = static_cast<int64_t>(size.width) * size.height;
    REALmemoryBlock blocks[3] = {nullptr, nullptr, nullptr};
    PlaneView rasters[3] = {};
    for (int r = 0; r < plan.rasterReads && fits; ++r) {
        const RasterRead &raster = plan.rasters[r];
        REALmemoryBlock made[3] = {nullptr, nullptr, nullptr};
        if (!PlaneBlocks(&reads, raster.channel, raster.planes, raster.count, made)) continue;
        for (int i = 0; i < raster.count; ++i) {
            int k = raster.planes[i];
            blocks[k] = made[i];
            const BYTE *bytes = BytesOf(blocks[k]);
            if (!bytes || host::memoryBlockGetSize(blocks[k]) < n) fits = false;
            if (bytes) rasters[k] = RasterView(bytes, size.width, size.height);
        }
    }
    bool walked[3];
    for (int k = 0; k < 3; ++k) walked[k] = plan.source[k] == ChannelSource::kWalked;
    REALpicture result = fits ? Merged(&reads, size, rasters, walked) : nullptr;
    for (REALmemoryBlock block : blocks) Release(block);
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
