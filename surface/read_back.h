// A picture's pixels as the host draws them, read back once per call: the
// packed 24-bit rows (bottom row first, blue, green, red) of the box of
// pixels the call reads, the picture drawn at its full size at an offset so
// that each pixel is the one a whole drawing gives. On a screen of 24 or 32
// bits the drawing goes into a 24-bit DIB section whose rows are read where
// they lie; at lower depths through a bitmap of the screen's format, whose
// colours are then the screen's, and below 16 bits, where those colours may
// depend on where a pixel is drawn, always of the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"
#include "surface/picture_glue.h"
#include "surface/plane_view.h"

namespace surface {

// Pixels left to left + width − 1 of rows top to top + height − 1.
struct Box {
    int32_t left, top, width, height;
};

inline Box WholeOf(PictureSize size) { return {0, 0, size.width, size.height}; }

struct ReadBack {
    const BYTE *rows;  // the box's bottom row first
    size_t stride;     // 3 × width padded to a multiple of 4
    Box box;           // holds the box asked for; the whole picture below 16 bits
    HBITMAP section;   // what holds the rows: a DIB section,
    HGLOBAL dib;       // or a DIB, locked while it is read
};

// ReadPicture(picture, box or null for the whole picture, readBack): false,
// with nothing left to release, for a nil picture (the host is not asked), a
// size of 0 or less or above kLargestPictureSide, a box that is empty or not
// within the picture, or any memory or GDI failure.
bool ReadPicture(REALpicture picture, const Box *box, ReadBack *readBack);
void ReleaseReadBack(ReadBack *readBack);

// ReadShared(pictures, k, reads, of): the whole of pictures[k] read into
// reads[k], or the read of the first earlier picture that is the same one,
// of[i] being what this gave for pictures[i]. Null for nil (the host is not
// asked) and for a picture that cannot be read. Entries of reads that were
// not read stay as the caller set them, for ReleaseReadBack.
const ReadBack *ReadShared(const REALpicture pictures[], int k, ReadBack reads[], const ReadBack *const of[]);

// SampledPicture(picture, box, width, height, fill, context): a new picture
// of width × height whose 24-bit rows (bottom row first) fill writes from the
// read-back of the picture's pixels in box. The DIB is made before the
// picture is read. Nil when either cannot be had or the host makes no
// picture; everything made is released.
using FillRows = void (*)(const ReadBack &read, BYTE *rows, const void *context);
REALpicture SampledPicture(REALpicture picture, Box box, int32_t width, int32_t height, FillRows fill,
                           const void *context);

// Plane 0 red, 1 green, 2 blue of the read-back, as a view.
PlaneView PlaneOf(const ReadBack &readBack, int32_t plane);

// The picture drawn over black into a bitmap of the screen's format made
// from a blank DIB of `bitCount`, then read back as a new 24-bit DIB of the
// box, which must lie within the picture. None when any step fails.
HGLOBAL DrawCompatible(REALpicture picture, PictureSize size, Box box, int32_t bitCount);

}  // namespace surface
