// The pixel-buffer layer between host pictures and 24-bit DIBs: a picture's
// pixels as the host draws them, one colour plane of them as a plane buffer
// (width × height bytes, top row first, in a MemoryBlock), and back from
// plane buffers to a DIB and a new picture. Planes: 0 red, 1 green, 2 blue.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"

namespace surface {

// The drawing rectangle holds 16-bit values.
constexpr int32_t kLargestPictureSide = 32767;

// PictureToDIB(picture, bitCount, description): the picture drawn over black and
// read back as a new 24-bit DIB; the description is filled on the way. None for
// a nil picture (the host is not called), a size of 0 or less or above
// kLargestPictureSide, or any memory or GDI failure.
HGLOBAL PictureToDIB(REALpicture picture, int32_t bitCount, PictureDescription *description);

// PlaneFromDIB(dib, width, height, plane): a new MemoryBlock of stride × height
// bytes whose first width × height hold the plane. Nil for no DIB, a plane
// other than 0 to 2, a DIB that is not 24-bit width × height, or no block.
REALmemoryBlock PlaneFromDIB(HGLOBAL dib, int32_t width, int32_t height, int32_t plane);

// PlaneFromPicture(picture, plane): PlaneFromDIB of the picture's DIB. Nil for a
// plane other than 0 to 2 (nothing is drawn) or a picture that gives no DIB.
REALmemoryBlock PlaneFromPicture(REALpicture picture, int32_t plane);

// DIBFromPlanes(red, green, blue, width, height): a new 24-bit DIB whose
// channels come from the plane buffers, 0 where a buffer is null. Each buffer
// is read for exactly width × height bytes. None for a width or height of 0
// or less, or no memory.
HGLOBAL DIBFromPlanes(const BYTE *red, const BYTE *green, const BYTE *blue, int32_t width, int32_t height);

// PictureFromDIB(dib): a new Picture of the DIB, which the host then owns. Nil
// for no DIB or when the host makes none; the DIB is then still the caller's.
REALpicture PictureFromDIB(HGLOBAL dib);

}  // namespace surface
