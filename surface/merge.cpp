#include "surface/merge.h"

#include "host/services.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"
#include "surface/planes.h"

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
// nil when all three are nil; a nil picture, or one whose plane cannot be made, gives 0 in its channel.
REALpicture MergePlanePicture(REALpicture r, REALpicture g, REALpicture b) {
    REALpicture pictures[3] = {r, g, b};
    REALpicture first = r ? r : g ? g : b;
    if (!first) return nullptr;
    PictureSize size = SizeOf(first);

    REALmemoryBlock planes[3] = {nullptr, nullptr, nullptr};
    for (int32_t k = 0; k < 3; ++k)
        if (pictures[k]) planes[k] = GetPlaneMemoryBlock(pictures[k], k);
    REALpicture result = MergePlaneMemoryBlock(size.width, size.height, planes[0], planes[1], planes[2]);
    for (REALmemoryBlock plane : planes) Release(plane);
    return result;
}

}  // namespace surface
