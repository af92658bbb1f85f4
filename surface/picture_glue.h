// What the picture routines share at the host boundary: a picture's size,
// a block's bytes, releasing what a routine made for itself, and a new
// picture from a DIB that is freed when none comes of it.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"

namespace surface {

struct PictureSize {
    int32_t width, height;
};

// The size its description gives, the lock ended at once; 0 × 0 for nil,
// without asking the host.
PictureSize SizeOf(REALpicture picture);

// The block's bytes; null for nil or when the host gives none.
BYTE *BytesOf(REALmemoryBlock block);

// Releases a block the routine made for its own use; nil is skipped.
void Release(REALmemoryBlock block);

// PictureFromDIB, freeing the DIB when the host makes no picture of it.
REALpicture PictureOrFree(HGLOBAL dib);

}  // namespace surface
