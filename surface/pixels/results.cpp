/*
 * Makes a result, lends its bytes to the caller's fill, and returns it only when the fill
 * succeeds; otherwise what was made is released here, so the caller gets a filled result or null.
 */
#include "surface/pixels/results.h"

#include "host/services.h"
#include "surface/dib/packed_dib.h"

namespace surface {

REALpicture NewPicture(int32_t width, int32_t height, FillRows fill, void *context) {
    HGLOBAL dib = NewDIB(width, height, 24);
    if (!dib) return nullptr;
    BYTE *rows = LockDIBBits(dib);
    bool filled = rows && fill({rows, static_cast<size_t>(DIBStride(width, 24)), width, height}, context);
    // Unlocked whether or not the fill succeeded, before the handle goes to the host or to
    // GlobalFree.
    if (rows) UnlockDIB(dib);
    REALpicture picture = filled ? host::REALBuildPictureFromDIB(dib, 1) : nullptr;
    if (!picture) GlobalFree(dib);
    return picture;
}

REALmemoryBlock NewBlock(int32_t size, FillBytes fill, void *context) {
    REALmemoryBlock block = host::newMemoryBlock(size);
    if (!block || size == 0) return block;  // nothing to fill
    BYTE *bytes = BytesOf(block);
    if (!bytes || !fill(bytes, context)) {
        Release(block);
        return nullptr;
    }
    return block;
}

BYTE *BytesOf(REALmemoryBlock block) {
    return block ? static_cast<BYTE *>(host::memoryBlockGetPtr(block)) : nullptr;
}

void Release(REALmemoryBlock block) {
    if (block) host::REALUnlockObject(block);
}

}  // namespace surface
