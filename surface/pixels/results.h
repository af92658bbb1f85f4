// What the routines return: a new picture whose 24-bit rows a fill writes,
// or new MemoryBlocks whose bytes one fill writes; and the blocks a routine
// is given or makes for itself. The fill is given at the call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"

namespace surface {

// The rows of a new picture: row y of the picture (0 the top) at
// rows + (height − 1 − y) × stride, blue, green, red; the padding is 0.
struct PictureRows {
    BYTE *rows;
    size_t stride;
    int32_t width, height;
};
inline BYTE *RowOf(const PictureRows &p, int32_t y) {
    return p.rows + static_cast<size_t>(p.height - 1 - y) * p.stride;
}

// What NewPicture is made of: MakeRows makes the zeroed DIB and locks its
// rows (rows.rows null where it cannot be locked), none for a size no DIB
// holds or no memory; FinishRows unlocks it and gives it to the host as a
// picture where filled, or releases it.
HGLOBAL MakeRows(int32_t width, int32_t height, PictureRows *rows);
REALpicture FinishRows(HGLOBAL dib, const PictureRows &rows, bool filled);

// NewPicture(width, height, fill): a new picture of width × height whose
// rows, 0 to begin with, fill(rows) writes. Nil, with everything made
// released, for a size no DIB holds, no memory, a fill that gives false, or
// no picture from the host, which otherwise owns it.
template <typename Fill>
REALpicture NewPicture(int32_t width, int32_t height, Fill &&fill) {
    PictureRows rows{};
    HGLOBAL dib = MakeRows(width, height, &rows);
    if (!dib) return nullptr;
    bool filled = rows.rows && fill(static_cast<const PictureRows &>(rows));
    return FinishRows(dib, rows, filled);
}

// What NewBlocks is made of: MakeBlocks makes `count` blocks of `size`
// bytes in order, bytes[i] those of blocks[i] (not asked for 0 bytes);
// false, with those made released, when the host gives a block or its
// bytes not. ReleaseBlocks releases them, the last made first.
constexpr int kMostBlocks = 3;
bool MakeBlocks(int count, int32_t size, REALmemoryBlock blocks[], BYTE *bytes[]);
void ReleaseBlocks(int count, REALmemoryBlock blocks[]);

// NewBlocks(count, size, blocks, fill): `count` new MemoryBlocks of `size`
// bytes into blocks[], at most kMostBlocks, whose bytes one fill(bytes)
// writes, bytes[i] those of blocks[i]; for 0 bytes as the host gives them,
// nothing filled. False, and every block released, when the host gives a
// block or its bytes not, or the fill gives false.
template <typename Fill>
bool NewBlocks(int count, int32_t size, REALmemoryBlock blocks[], Fill &&fill) {
    BYTE *bytes[kMostBlocks] = {};
    if (!MakeBlocks(count, size, blocks, bytes)) return false;
    if (size == 0 || fill(static_cast<BYTE *const *>(bytes))) return true;
    ReleaseBlocks(count, blocks);
    return false;
}

// NewBlock(size, fill): NewBlocks of one block, fill(bytes) writing its
// bytes; nil where that gives false.
template <typename Fill>
REALmemoryBlock NewBlock(int32_t size, Fill &&fill) {
    REALmemoryBlock block = nullptr;
    return NewBlocks(1, size, &block, [&](BYTE *const bytes[]) { return fill(bytes[0]); }) ? block : nullptr;
}

// The block's bytes; null for nil or when the host gives none.
BYTE *BytesOf(REALmemoryBlock block);

// Releases a block the routine made for its own use; nil is skipped.
void Release(REALmemoryBlock block);

}  // namespace surface
