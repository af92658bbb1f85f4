// A picture's pixels as the host draws them, read a band of rows at a time:
// for each band, the picture drawn at its full size at an offset, so that
// each pixel is the one a whole drawing gives, over black, into one 24-bit
// DIB section per picture that every band of the call reuses. On a screen
// of 16 bits the host draws into a bitmap of the screen's format instead,
// whose colours are then the screen's, read back into that section. Below
// 16 bits, where those colours may depend on where a pixel is drawn, the
// whole picture is drawn once, and each band is a part of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"
#include "platform/win32/win32.h"
#include "surface/geometry/geometry.h"

namespace surface {

// The pixels of one band: pixel (x, y) of the picture, for x and y in box,
// has its blue, green and red at top + (y − box.top) × stride + 3 × (x − box.left).
struct Band {
    const BYTE *top;   // null for no picture
    ptrdiff_t stride;  // negative: the rows lie bottom-up
    Box box;
};

// One picture being read: its size, read from its description when it is
// opened, and what holds its bands.
struct PictureRead {
    REALpicture picture;  // null for nil
    PictureSize size;     // 0 × 0 for nil or a host without the description
    int depth;            // the screen's, once bands are prepared
    HDC screen, memory;
    HBITMAP section;       // the band's 24-bit rows
    BYTE *bits;            // the section's, its bottom row first
    int32_t width, rows;   // the section's
    HBITMAP screenFormat;  // at 16 bits, what the host draws into
    HGDIOBJ previous;      // what the memory context held before the section
    HGLOBAL whole;         // below 16 bits, the whole picture, locked while read
    const BYTE *wholeRows;
    bool failed;  // a band of it could not be drawn
};

// OpenPicture(picture, read): its description locked, its size read; for
// nil, nothing is asked. ClosePicture ends what this began.
void OpenPicture(REALpicture picture, PictureRead *read);
// Whether it can be read: a size of 1 to kLargestPictureSide each way.
bool Readable(const PictureRead &read);
// ClosePicture(read): everything made for its bands released, then its
// description unlocked.
void ClosePicture(PictureRead *read);

// PrepareBands(read, width, rows): what the bands of at most width × rows
// pixels are drawn into, made once for the call. False, with what was made
// left for ClosePicture, for a picture that cannot be read or any memory or
// GDI failure.
bool PrepareBands(PictureRead *read, int32_t width, int32_t rows);
// DrawBand(read, box, band): the box's pixels, within the picture and the
// prepared size, drawn and handed out in band. False on any GDI failure;
// the picture is then marked failed.
bool DrawBand(PictureRead *read, Box box, Band *band);
// ReadBox(read, box, band): PrepareBands and DrawBand of one box.
bool ReadBox(PictureRead *read, Box box, Band *band);

// The pictures of one call: each distinct one opened once, in the order
// given, and shared by every place it is given at.
constexpr int kMostPictures = 3;
struct PictureReads {
    int count;
    PictureRead reads[kMostPictures];
    int of[kMostPictures];  // the read of each picture given; −1 for nil
};
void OpenPictures(const REALpicture pictures[], int count, PictureReads *reads);
// The read of the k-th picture given; null for nil.
PictureRead *ReadOf(PictureReads *reads, int k);
void ClosePictures(PictureReads *reads);

// The pictures given where walked[k], read in step over bands of a box:
// PrepareWalk(reads, walked, box, rows) prepares each read of them for
// bands of box.width × rows, once; false, that picture marked failed, for
// one the box does not lie within or whose bands cannot be prepared.
// DrawBands(reads, walked, band, bands) then draws each such read once for
// the band, bands[k] the band of the k-th picture given (no rows for one
// not walked); false as soon as one cannot be drawn.
bool PrepareWalk(PictureReads *reads, const bool walked[], Box box, int32_t rows);
bool DrawBands(PictureReads *reads, const bool walked[], Box band, Band bands[]);

}  // namespace surface
