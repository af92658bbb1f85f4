// What the routines return: a new picture whose 24-bit rows a fill writes,
// or a new MemoryBlock whose bytes a fill writes; and the blocks a routine
// is given or makes for itself.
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

// NewPicture(width, height, fill, context): a new picture of width × height
// whose rows, 0 to begin with, fill(rows, context) writes. Nil, with
// everything made released, for a size no DIB holds, no memory, a fill that
// gives false, or no picture from the host, which otherwise owns it.
using FillRows = bool (*)(const PictureRows &rows, void *context);
REALpicture NewPicture(int32_t width, int32_t height, FillRows fill, void *context);

// NewBlock(size, fill, context): a new MemoryBlock of `size` bytes whose
// bytes fill(bytes, context) writes; one of 0 bytes as the host gives it,
// nothing filled. Nil, and the block released, when the
// host gives none or no bytes, or the fill gives false.
using FillBytes = bool (*)(BYTE *bytes, void *context);
REALmemoryBlock NewBlock(int32_t size, FillBytes fill, void *context);

// The block's bytes; null for nil or when the host gives none.
BYTE *BytesOf(REALmemoryBlock block);

// Releases a block the routine made for its own use; nil is skipped.
void Release(REALmemoryBlock block);

}  // namespace surface
