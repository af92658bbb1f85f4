// The pixel-buffer layer between host pictures and 24-bit DIBs: a picture's
// pixels as the host draws them, one colour plane of them as a plane buffer
// (width × height bytes, top row first, in a MemoryBlock), and back from
// planes to a DIB and a new picture. Planes: 0 red, 1 green, 2 blue.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"
#include "surface/plane_view.h"

namespace surface {

// The drawing rectangle holds 16-bit values.
constexpr int32_t kLargestPictureSide = 32767;

// PictureToDIB(picture, bitCount, description): the whole picture drawn over
// black through a bitmap of the screen's format and read back as a new 24-bit
// DIB; the description is filled on the way. None for a nil picture (the host
// is not called), a size of 0 or less or above kLargestPictureSide, or any
// memory or GDI failure.
HGLOBAL PictureToDIB(REALpicture picture, int32_t bitCount, PictureDescription *description);

// PlaneBlock(plane, width, height): a new MemoryBlock of stride × height bytes
// whose first width × height hold the plane's pixels (0, 0) to (width − 1,
// height − 1), which the view must hold. Nil when the host gives no block.
REALmemoryBlock PlaneBlock(const PlaneView &plane, int32_t width, int32_t height);

// PlaneFromDIB(dib, width, height, plane): PlaneBlock of the DIB's plane. Nil
// for no DIB, a plane other than 0 to 2, a DIB that is not 24-bit width ×
// height, or no block.
REALmemoryBlock PlaneFromDIB(HGLOBAL dib, int32_t width, int32_t height, int32_t plane);

// PlaneFromPicture(picture, plane): PlaneBlock of the picture's plane, read
// once. Nil for a plane other than 0 to 2 (nothing is drawn) or a picture that
// cannot be read.
REALmemoryBlock PlaneFromPicture(REALpicture picture, int32_t plane);

// DIBFromViews(planes, width, height): a new 24-bit DIB whose red, green and
// blue come from planes[0], [1] and [2], 0 where a view has no bytes; each
// view must hold pixels (0, 0) to (width − 1, height − 1). None for a width or
// height of 0 or less, or no memory.
HGLOBAL DIBFromViews(const PlaneView planes[3], int32_t width, int32_t height);

// DIBFromPlanes(red, green, blue, width, height): DIBFromViews of plane
// buffers, each read for exactly width × height bytes; null is no plane.
HGLOBAL DIBFromPlanes(const BYTE *red, const BYTE *green, const BYTE *blue, int32_t width, int32_t height);

// PictureFromDIB(dib): a new Picture of the DIB, which the host then owns. Nil
// for no DIB or when the host makes none; the DIB is then still the caller's.
REALpicture PictureFromDIB(HGLOBAL dib);

}  // namespace surface
