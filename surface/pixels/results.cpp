/*
 * Makes the memory a routine writes its result into, either a locked 24-bit DIB or a set of
 * blocks, and hands it over when filled or frees it on failure.
 */
#include "surface/pixels/results.h"

#include "host/services.h"
#include "surface/dib/packed_dib.h"

namespace surface {

HGLOBAL MakeRows(int32_t width, int32_t height, PictureRows *rows) {
    HGLOBAL dib = NewDIB(width, height, 24);
    // Without a DIB, rows keeps what it held, so only the returned handle tells whether it was
    // set.
    if (dib) *rows = {LockDIBBits(dib), static_cast<size_t>(DIBStride(width, 24)), width, height};
    return dib;
}

REALpicture FinishRows(HGLOBAL dib, const PictureRows &rows, bool filled) {
    // The lock ends before the host or GlobalFree gets the handle.
    if (rows.rows) UnlockDIB(dib);
    REALpicture picture = filled ? host::REALBuildPictureFromDIB(dib, 1) : nullptr;
    if (!picture) GlobalFree(dib);
    return picture;
}

bool MakeBlocks(int count, int32_t size, REALmemoryBlock blocks[], BYTE *bytes[]) {
    for (int i = 0; i < count; ++i) {
        blocks[i] = host::newMemoryBlock(size);
        // A size of 0 succeeds with null bytes.
        bytes[i] = blocks[i] && size != 0 ? BytesOf(blocks[i]) : nullptr;
        if (!blocks[i] || (size != 0 && !bytes[i])) {
            // Block i counts too, as it may exist without bytes: failing at i = 2 releases blocks
            // 2, 1 and 0.
            ReleaseBlocks(i + 1, blocks);
            return false;
        }
    }
    return true;
}

void ReleaseBlocks(int count, REALmemoryBlock blocks[]) {
    for (int i = count - 1; i >= 0; --i) {
        Release(blocks[i]);
        blocks[i] = nullptr;
    }
}

BYTE *BytesOf(REALmemoryBlock block) {
    return block ? static_cast<BYTE *>(host::memoryBlockGetPtr(block)) : nullptr;
}

void Release(REALmemoryBlock block) {
    if (block) host::REALUnlockObject(block);
}

}  // namespace surface
