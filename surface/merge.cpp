#include "surface/merge.h"

#include "host/services.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"
#include "surface/read_back.h"

namespace surface {

// kpl_MergePlaneMemoryBlock(w, h, r, g, b) -> a w × h picture, pixel (i, j) from byte j × w + i of r, g, b (0 for nil).
// nil for w or h of 0 or less, a block shorter than w × h or without bytes, and a picture that cannot be made.
REALpicture MergePlaneMemoryBlock(int32_t w, int32_t h, REALmemoryBlock r, REALmemoryBlock g, REALmemoryBlock b) {
    if (w <= 0 || h <= 0) return nullptr;
    int64_t n = static_cast<int64_t>(w) * static_cast<int64_t>(h);
    REALmemoryBlock blocks[3] = {r, g, b};
    for (REALmemoryBlock block : blocks)
        if (block && host::memoryBlockGetSize(block) < n) return nullptr;

    const BYTE *bytes[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k)
        if (blocks[k] && !(bytes[k] = BytesOf(blocks[k]))) return nullptr;
    return PictureOrFree(DIBFromPlanes(bytes[0], bytes[1], bytes[2], w, h));
}

// kpl_MergePlanePicture(r, g, b) -> the red of r, green of g, blue of b, at the size of the first that is not nil.
// nil when all three are nil; a nil picture, or one that cannot be read, gives 0 in its channel.
REALpicture MergePlanePicture(REALpicture r, REALpicture g, REALpicture b) {
    const REALpicture pictures[3] = {r, g, b};
    REALpicture first = r ? r : g ? g : b;
    if (!first) return nullptr;
    PictureSize size = SizeOf(first);
    if (size.width <= 0 || size.height <= 0) return nullptr;

    // Each picture read once, shared by the channels it is passed for; null
    // for nil or a picture that could not be read.
    ReadBack reads[3] = {};
    const ReadBack *of[3] = {};
    for (int k = 0; k < 3; ++k) of[k] = ReadShared(pictures, k, reads, of);
    // A picture of another size gives its plane as a block would: a raster
    // read at the first's width from its first byte, the block's bytes
    // behind the plane as the host made them, nil for a block too short.
    PlaneView planes[3] = {};
    REALmemoryBlock blocks[3] = {nullptr, nullptr, nullptr};
    bool fits = true;
    for (int32_t k = 0; k < 3; ++k) {
        const ReadBack *read = of[k];
        if (!read) continue;
        if (read->box.width == size.width && read->box.height >= size.height) {
            planes[k] = PlaneOf(*read, k);
            continue;
        }
        blocks[k] = PlaneBlock(PlaneOf(*read, k), read->box.width, read->box.height);
        int64_t n = static_cast<int64_t>(size.width) * size.height;
        const BYTE *bytes = BytesOf(blocks[k]);
        if (blocks[k] && (!bytes || host::memoryBlockGetSize(blocks[k]) < n)) fits = false;
        if (bytes) planes[k] = RasterView(bytes, size.width, size.height);
    }
    HGLOBAL dib = fits ? DIBFromViews(planes, size.width, size.height) : nullptr;
    for (int k = 0; k < 3; ++k) {
        ReleaseReadBack(&reads[k]);
        Release(blocks[k]);
    }
    return PictureOrFree(dib);
}

}  // namespace surface
