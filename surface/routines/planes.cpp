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

// One plane of the k-th picture given into a plane buffer, top row first.
struct PlaneWork {
    PictureReads *reads;
    int k;
    int32_t plane;
    BYTE *out;
};

bool CopyPlaneBand(const Band bands[], void *context) {
    const PlaneWork &work = *static_cast<const PlaneWork *>(context);
    const Band &band = bands[work.k];
    PlaneView view = PlaneOf(band, work.plane);
    size_t w = static_cast<size_t>(band.box.width);
    for (int32_t y = band.box.top; y < band.box.top + band.box.height; ++y)
        CopySpaced<1>(work.out + static_cast<size_t>(y) * w, PixelIn(view, 0, y), w, view.step);
    return true;
}

bool FillPlaneBlock(BYTE *bytes, void *context) {
    PlaneWork &work = *static_cast<PlaneWork *>(context);
    work.out = bytes;
    return WalkWhole(work.reads, work.k, &CopyPlaneBand, &work);
}

// A new block of stride × height bytes whose first width × height hold the
// plane of the k-th picture given; the bytes behind them are as the host
// made them. Nil for a picture that cannot be read, or when no block of
// that size can be had; nothing is drawn for either.
REALmemoryBlock PlaneBlock(PictureReads *reads, int k, int32_t plane) {
    PictureRead *read = ReadOf(reads, k);
    if (!read || !Readable(*read)) return nullptr;
    int64_t size = DIBImageSize(read->size.width, read->size.height, 24);
    if (size > kLargestSize) return nullptr;
    PlaneWork work{reads, k, plane, nullptr};
    return NewBlock(static_cast<int32_t>(size), &FillPlaneBlock, &work);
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
    REALpicture result = Readable(reads.reads[0]) ? NewPicture(size.width, size.height, &FillReordered, &work) : nullptr;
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
    while ((work.walked[0] || work.walked[1] || work.walked[2]) && !WalkBands(work.reads, work.walked, box, 0, &MergeBand, &work)) {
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
    REALmemoryBlock block = PlaneBlock(&reads, 0, plane);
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
    int64_t n = static_cast<int64_t>(size.width) * size.height;
    for (int k = 0; k < 3 && fits; ++k) {
        const PictureRead *read = ReadOf(&reads, k);
        if (!read || !Readable(*read)) continue;
        if (read->size.width == size.width && read->size.height >= size.height) {
            work.walked[k] = true;
            continue;
        }
        blocks[k] = PlaneBlock(&reads, k, k);
        const BYTE *bytes = BytesOf(blocks[k]);
        if (blocks[k] && (!bytes || host::memoryBlockGetSize(blocks[k]) < n)) fits = false;
        if (bytes) work.rasters[k] = RasterView(bytes, size.width, size.height);
    }
    REALpicture result = fits ? NewPicture(size.width, size.height, &FillMerged, &work) : nullptr;
    for (REALmemoryBlock block : blocks) Release(block);
    ClosePictures(&reads);
    return result;
}

}  // namespace surface
