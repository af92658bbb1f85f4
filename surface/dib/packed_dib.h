// The DIB utilities: packed device-independent bitmaps in movable global
// memory (header, colour table, rows padded to 4 bytes, bottom row first),
// and their passage to and from device-dependent bitmaps.
#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

namespace surface {

// No block or buffer size the layer forms may pass this; each is formed in
// 64 bits first.
constexpr int64_t kLargestSize = 0x7FFFFFFF;

// Bytes in one row of `width` pixels at `bitCount`, padded to a multiple of 4.
constexpr int64_t DIBStride(int64_t width, int64_t bitCount) { return ((width * bitCount + 31) / 32) * 4; }
// Bytes in `height` such rows; kLargestSize + 1 for any size beyond kLargestSize.
int64_t DIBImageSize(int64_t width, int64_t height, int64_t bitCount);

// Bytes of a DIB that NewDIB makes: header, colour table and rows;
// beyond kLargestSize for any size it refuses for being too large.
int64_t DIBSize(int32_t width, int32_t height, int32_t bitCount);

// Colours of the table after a header: biClrUsed of a 40-byte header when it
// is not 0, else 2, 16 or 256 for 1, 4 or 8 bits per pixel (the bit count of
// any shorter header at offset 10), else 0.
uint32_t DIBColorCount(const void *header);
// Bytes of that table: 4 per colour after a 40-byte header, 3 after another.
uint64_t DIBColorTableSize(const void *header);
// Where the pixel rows start: the header's own size plus its table.
uint64_t DIBPixelOffset(const void *header);

// The 40-byte header of an uncompressed DIB; a positive height is bottom-up.
BITMAPINFOHEADER InfoHeader(LONG width, LONG height, WORD bitCount);

// NewDIB(width, height, bitCount): a zeroed DIB with its 40-byte header filled.
// None for a width or height of 0 or less, or a size past kLargestSize.
HGLOBAL NewDIB(int32_t width, int32_t height, int32_t bitCount);
// LockDIBBits(dib): locks it and gives its first pixel byte; null if it cannot be locked.
BYTE *LockDIBBits(HGLOBAL dib);
// UnlockDIB(dib): ends one LockDIBBits.
void UnlockDIB(HGLOBAL dib);
// LockDIB24Bits(dib, width, height): LockDIBBits for a DIB that must be 24 bits,
// BI_RGB, exactly width × height bottom-up, its rows inside its block. Null,
// and nothing left locked, for any other.
BYTE *LockDIB24Bits(HGLOBAL dib, int32_t width, int32_t height);

// BitmapFromDIB(dib, palette or none): a bitmap compatible with the screen,
// initialised from the DIB's rows. None for no DIB, one whose rows do not fit
// its block, or any GDI failure.
HBITMAP BitmapFromDIB(HGLOBAL dib, HPALETTE palette);
// BitmapFromDCRect(dc, rect): the rectangle copied into a new bitmap compatible
// with the context. None for an empty rectangle or when any GDI step fails.
HBITMAP BitmapFromDCRect(HDC dc, const RECT &rect);
// DIBFromDCRect(dc, rect, palette or none): the rectangle read back as a 24-bit
// DIB, whatever the display's depth. None when any step fails.
HGLOBAL DIBFromDCRect(HDC dc, const RECT &rect, HPALETTE palette);

}  // namespace surface
