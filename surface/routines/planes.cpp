#include <cstring>

#include "host/services.h"
#include "surface/cores/channel_order.h"
#include "surface/cores/plane_rows.h"
#include "surface/dib/packed_dib.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

bool IsPlane(int32_t plane) { return plane >= 0 && plane <= 2; }
bool IsChannel(int32_t c) { return c >= 0 && c <= 3; }

// The bands of the whole of the k-th picture given, on its own.
bool WalkWhole(PictureReads *reads, int k, BandWork work, void *context) {
    bool walked[kMostPictures] = {};
    walked[k] = true;
    return WalkBands(reads, walked, WholeOf(ReadOf(reads, k)->size), 0, work, context);
}

// Planes of the k-th picture given, each into a plane buffer of its own,
// top row first, from one walk of the picture.
struct PlaneWork {
    PictureReads *reads;
    int k;
    int count;  // planes wanted
    int32_t planes[3];
    int32_t size;               // of each block
    BYTE *out[3];               // the bytes of the blocks made so far
    REALmemoryBlock blocks[3];  // those after the first, which the walk's caller holds
    int made;
};

bool CopyPlanesBand(const Band bands[], void *context) {
    const PlaneWork &work = *static_cast<const PlaneWork *>(context);
    const Band &band = bands[work.k];
    size_t w = static_cast<size_t>(band.box.width);
    for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
        for (int i = 0; i < work.count; ++i) {
            PlaneView view = PlaneOf(band, work.planes[i]);
            CopySpaced<1>(work.out[i] + static_cast<size_t>(y) * w, PixelIn(view, 0, y), w, view.step);
        }
    return true;
}

// Each block's fill makes the next, and the last one's walks the picture
// for all of them; a failure anywhere releases them all.
bool FillPlaneBlocks(BYTE *bytes, void *context) {
    PlaneWork &work = *static_cast<PlaneWork *>(context);
    work.out[work.made++] = bytes;
    if (work.made == work.count) return WalkWhole(work.reads, work.k, &CopyPlanesBand, &work);
    int at = work.made;
    work.blocks[at] = NewBlock(work.size, &FillPlaneBlocks, &work);
    return work.blocks[at] != nullptr;
}

// New blocks of stride × height bytes whose first width × height hold the
// planes asked for of the k-th picture given, blocks[i] plane planes[i];
// the bytes behind them are as the host made them. None for a picture that
// cannot be read, or when a block of that size cannot be had; nothing is
// drawn for either.
bool PlaneBlocks(PictureReads *reads, int k, const int32_t planes[], int count, REALmemoryBlock blocks[]) {
    PictureRead *read = ReadOf(reads, k);
    if (!read || !Readable(*read)) return false;
    int64_t size = DIBImageSize(read->size.width, read->size.height, 24);
    if (size > kLargestSize) return false;
    PlaneWork work{reads, k, count, {}, static_cast<int32_t>(size), {}, {}, 0};
    for (int i = 0; i < count; ++i) work.planes[i] = planes[i];
    work.blocks[0] = NewBlock(work.size, &FillPlaneBlocks, &work);
    if (!work.blocks[0]) return false;
    for (int i = 0; i < count; ++i) blocks[i] = work.blocks[i];
    return true;
}

// One plane of a picture into some channels of the new picture's rows.
struct ChannelWork {
    PictureReads *reads;
    PictureRows rows;
    int32_t plane;
    bool into[3];  // channel k (0 red) takes the plane
};

bool CopyChannelsBand(const Band bands[], void *context) {
    const ChannelWork &work = *static_cast<const ChannelWork *>(context);
    const Band &band = bands[0];
    PlaneView view = PlaneOf(band, work.plane);
    size_t w = static_cast<size_t>(band.box.width);
    for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
        for (int32_t k = 0; k < 3; ++k)
            if (work.into[k]) CopySpaced<3>(RowOf(work.rows, y) + (2 - k), PixelIn(view, 0, y), w, view.step);
    return true;
}

bool FillChannels(const PictureRows &rows, void *context) {
    ChannelWork &work = *static_cast<ChannelWork *>(context);
    work.rows = rows;
    return WalkWhole(work.reads, 0, &CopyChannelsBand, &work);
}

// The picture's pixels with their channels reordered.
struct ReorderWork {
    PictureReads *reads;
    PictureRows rows;
    int32_t r, g, b;
};

bool ReorderBand(const Band bands[], void *context) {
    const ReorderWork &work = *static_cast<const ReorderWork *>(context);
    const Band &band = bands[0];
    for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
        ReorderChannels(RowIn(band, y), RowOf(work.rows, y), band.box.width, work.r, work.g, work.b);
    return true;
}

bool FillReordered(const PictureRows &rows, void *context) {
    ReorderWork &work = *static_cast<ReorderWork *>(context);
    work.rows = rows;
    return WalkWhole(work.reads, 0, &ReorderBand, &work);
}

REALpicture Reordered(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    ReorderWork work{&reads, {}, r, g, b};
    PictureSize size = reads.reads[0].size;
    REALpicture result =
        Readable(reads.reads[0]) ? NewPicture(size.width, size.height, &FillReordered, &work) : nullptr;
    ClosePictures(&reads);
    return result;
}

// Three planes into the channels of the new picture: views of whole
// rasters, and the pictures walked in step, each into its own channel.
struct MergeWork {
    PictureReads *reads;
    PictureRows rows;
    PlaneView rasters[3];          // no bytes for a channel that has none
    bool walked[kMostPictures];    // the channel's picture is read band by band
};

bool MergeBand(const Band bands[], void *context) {
    const MergeWork &work = *static_cast<const MergeWork *>(context);
    const Box &box = bands[0].box;  // the same rows in every band of the walk
    size_t w = static_cast<size_t>(work.rows.width);
    for (int32_t y = box.top; y < box.top + box.height; ++y)
        for (int32_t k = 0; k < 3; ++k) {
            if (!work.walked[k]) continue;
            PlaneView view = PlaneOf(bands[k], k);
            CopySpaced<3>(RowOf(work.rows, y) + (2 - k), PixelIn(view, 0, y), w, view.step);
        }
    return true;
}

bool FillMerged(const PictureRows &rows, void *context) {
    MergeWork &work = *static_cast<MergeWork *>(context);
    work.rows = rows;
    size_t w = static_cast<size_t>(rows.width);
    // Row by row, each row's channels while it is at hand.
    for (int32_t y = 0; y < rows.height; ++y)
        for (int32_t k = 0; k < 3; ++k)
            if (work.rasters[k].first) CopySpaced<3>(RowOf(rows, y) + (2 - k), PixelIn(work.rasters[k], 0, y), w, 1);
    // A picture that cannot be drawn contributes nothing, as if it were nil:
    // its channel goes back to 0 and the others are walked again without it.
    Box box = WholeOf({rows.width, rows.height});
    while ((work.walked[0] || work.walked[1] || work.walked[2]) &&
           !WalkBands(work.reads, work.walked, box, 0, &MergeBand, &work)) {
        bool dropped = false;
        for (int32_t k = 0; k < 3; ++k) {
            if (!work.walked[k] || !ReadOf(work.reads, k)->failed) continue;
            work.walked[k] = false;
            dropped = true;
            for (int32_t y = 0; y < rows.height; ++y) {
                BYTE *row = RowOf(rows, y) + (2 - k);
                for (size_t x = 0; x < w; ++x) row[3 * x] = 0;
            }
        }
        if (!dropped) return false;
    }
    return true;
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
    PictureReads reads;
    OpenPictures(&picture, 1, &reads);
    ChannelWork work{&reads, {}, plane, {grey || plane == 0, grey || plane == 1, grey || plane == 2}};
    PictureSize size = reads.reads[0].size;
    REALpicture result = Readable(reads.reads[0]) ? NewPicture(size.width, size.height, &FillChannels, &work) : nullptr;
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

    PictureReads none{};
    MergeWork work{&none, {}, {}, {}};
    for (int k = 0; k < 3; ++k) {
        if (!blocks[k]) continue;
        const BYTE *bytes = BytesOf(blocks[k]);
        if (!bytes) return nullptr;
        work.rasters[k] = RasterView(bytes, w, h);
    }
    return NewPicture(w, h, &FillMerged, &work);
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

    // A picture of the first's width and at least its height is walked
    // with it; another gives its plane as a block would: a raster read at
    // the first's width from its first byte, the block's bytes behind the
    // plane as the host made them, nil for a block too short.
    MergeWork work{&reads, {}, {}, {}};
    REALmemoryBlock blocks[3] = {nullptr, nullptr, nullptr};
    bool fits = size.width > 0 && size.height > 0;
    bool blocked[3] = {};
    for (int k = 0; k < 3 && fits; ++k) {
        const PictureRead *read = ReadOf(&reads, k);
        if (!read || !Readable(*read)) continue;
        if (read->size.width == size.width && read->size.height >= size.height) work.walked[k] = true;
        else blocked[k] = true;
    }
    // Each such picture read once for every channel it is given for.
    int64_t n = static_cast<int64_t>(size.width) * size.height;
    for (int k = 0; k < 3 && fits; ++k) {
        if (!blocked[k]) continue;
        int32_t planes[3];
        int count = 0;
        for (int j = k; j < 3; ++j)
            if (blocked[j] && reads.of[j] == reads.of[k]) planes[count++] = j;
        for (int i = 0; i < count; ++i) blocked[planes[i]] = false;
        REALmemoryBlock made[3] = {nullptr, nullptr, nullptr};
        if (!PlaneBlocks(&reads, k, planes, count, made)) continue;  // the channels stay 0
        for (int i = 0; i < count; ++i) {
            int j = planes[i];
            blocks[j] = made[i];
            const BYTE *bytes = BytesOf(blocks[j]);
            if (!bytes || host::memoryBlockGetSize(blocks[j]) < n) fits = false;
            if (bytes) work.rasters[j] = RasterView(bytes, size.width, size.height);
        }
    }
    REALpicture result = fits ? NewPicture(size.width, size.height, &FillMerged, &work) : nullptr;
    for (REALmemoryBlock block : blocks) Release(block);
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
