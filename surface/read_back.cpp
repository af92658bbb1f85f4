/*
 * Has the host draw a picture over black and keeps the pixels as packed 24-bit rows. ReadPicture
 * checks size and box, then picks by the screen's depth between a DIB section and a bitmap of the
 * screen's format; either way the ReadBack owns the handle behind its rows. PlaneOf turns the rows
 * into top-down views, which stay usable until ReleaseReadBack frees that handle.
 */
#include "surface/read_back.h"

#include "host/services.h"
#include "surface/dib_util.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"

namespace surface {

namespace {

// Depths at and above which a drawing's colours do not depend on its place,
// and at which the screen's format holds 8 bits a channel.
constexpr int kPlaceFreeDepth = 16;
constexpr int kTrueColourDepth = 24;

// The whole picture, its top-left corner at minus the box's.
void DrawAt(HDC dc, REALpicture picture, PictureSize size, Box box) {
    // The order is top, left, bottom, right: for a 100 × 50 picture and a box at left 10, top 20
    // this gives −20, −10, 30, 90, which puts the box's corner at 0, 0. Each value must fit 16
    // bits.
    Rect16 drawing{static_cast<int16_t>(-box.top), static_cast<int16_t>(-box.left),
                   static_cast<int16_t>(size.height - box.top), static_cast<int16_t>(size.width - box.left)};
    host::drawPicturePrimitive(dc, picture, &drawing, 0);
}

// Draws into a black 24-bit DIB section of the box's size, whose rows are
// then the read-back. Releases the memory context whatever happens, and
// the section unless it holds the drawing.
bool DrawIntoSection(HDC screen, REALpicture picture, PictureSize size, Box box, ReadBack *out) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = box.width;
    info.bmiHeader.biHeight = box.height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    HDC memory = CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool drawn = false;
    if (section && bits) {
        HGDIOBJ previous = SelectObject(memory, section);
        if (previous) {
            // Black as the bitmap it replaces, so that what the picture leaves
            // undrawn reads as black; a new section's bits are not promised.
            if (PatBlt(memory, 0, 0, box.width, box.height, BLACKNESS)) {
                DrawAt(memory, picture, size, box);
                // GDI may still hold batched drawing; the flush completes it before the bits are
                // read straight from memory.
                drawn = GdiFlush() != FALSE;
            }
            // A bitmap still selected into a context cannot be deleted, so the old one goes back
            // before the cleanup below.
            SelectObject(memory, previous);
        }
    }
    if (memory) DeleteDC(memory);
    if (!drawn) {
        if (section) DeleteObject(section);
        return false;
    }
    *out = ReadBack{static_cast<const BYTE *>(bits), static_cast<size_t>(DIBStride(box.width, 24)), box, section,
                    nullptr};
    return true;
}

// Success hands the DIB over still locked, since rows points into it; ReleaseReadBack unlocks and
// frees it.
bool DrawThroughScreenFormat(REALpicture picture, PictureSize size, Box box, ReadBack *out) {
    HGLOBAL dib = DrawCompatible(picture, size, box, 24);
    const BYTE *rows = dib ? LockDIB24Bits(dib, box.width, box.height) : nullptr;
    if (!rows) {
        if (dib) GlobalFree(dib);
        return false;
    }
    *out = ReadBack{rows, static_cast<size_t>(DIBStride(box.width, 24)), box, nullptr, dib};
    return true;
}

// The edges are compared by subtraction, as left + width could overflow. In a picture 100 wide, a
// box 30 wide may start at 0 to 70.
bool Within(Box box, PictureSize size) {
    return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 && box.left <= size.width - box.width &&
           box.top <= size.height - box.height;
}

}  // namespace

HGLOBAL DrawCompatible(REALpicture picture, PictureSize size, Box box, int32_t bitCount) {
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HGLOBAL blank = NewDIB(box.width, box.height, bitCount);
    HBITMAP bitmap = BitmapFromDIB(blank, nullptr);  // the screen's format, black
    if (blank) GlobalFree(blank);

    HGLOBAL dib = nullptr;
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (previous) {
            DrawAt(memory, picture, size, box);
            dib = DIBFromDCRect(memory, RECT{0, 0, box.width, box.height}, nullptr);
            SelectObject(memory, previous);
        }
    }

    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return dib;
}

bool ReadPicture(REALpicture picture, const Box *asked, ReadBack *readBack) {
    *readBack = ReadBack{};
    if (!picture) return false;
    PictureDescription description{};  // a host without the service leaves 0 × 0
    host::lockPictureDescription(picture, &description);
    PictureSize size{description.width, description.height};
    Box box = asked ? *asked : WholeOf(size);
    bool sized = size.width > 0 && size.height > 0 && size.width <= kLargestPictureSide &&
                 size.height <= kLargestPictureSide && Within(box, size);

    bool read = false;
    HDC screen = sized ? GetDC(nullptr) : nullptr;
    if (screen) {
        int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        // The box may grow here, so callers must place pixels by readBack->box, not by the box
        // they asked for.
        if (depth < kPlaceFreeDepth) box = WholeOf(size);
        if (depth >= kTrueColourDepth) {
            read = DrawIntoSection(screen, picture, size, box, readBack);
            ReleaseDC(nullptr, screen);
        } else {
            ReleaseDC(nullptr, screen);
            read = DrawThroughScreenFormat(picture, size, box, readBack);
        }
    }
    host::unlockPictureDescription(picture);
    return read;
}

// Call with k rising from 0, storing each result in of[k]. For pictures A, B, A, k = 2 returns
// of[0] and leaves reads[2] alone, so the shared read-back is released once; a null from a failed
// first read is shared too, without another attempt.
const ReadBack *ReadShared(const REALpicture pictures[], int k, ReadBack reads[], const ReadBack *const of[]) {
    if (!pictures[k]) return nullptr;
    for (int i = 0; i < k; ++i)
        if (pictures[i] == pictures[k]) return of[i];
    return ReadPicture(pictures[k], nullptr, &reads[k]) ? &reads[k] : nullptr;
}

REALpicture SampledPicture(REALpicture picture, Box box, int32_t width, int32_t height, FillRows fill,
                           const void *context) {
    HGLOBAL dib = NewDIB(width, height, 24);
    ReadBack read;
    // Without a DIB the picture is not read, and a failed read leaves nothing to release, so only
    // the DIB is freed here.
    if (!dib || !ReadPicture(picture, &box, &read)) {
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    BYTE *rows = LockDIBBits(dib);
    if (rows) {
        fill(read, rows, context);
        UnlockDIB(dib);
    }
    ReleaseReadBack(&read);
    if (!rows) {
        GlobalFree(dib);
        return nullptr;
    }
    return PictureOrFree(dib);
}

// The struct is emptied at the end, so a second call does nothing.
void ReleaseReadBack(ReadBack *readBack) {
    if (readBack->section) DeleteObject(readBack->section);
    if (readBack->dib) {
        UnlockDIB(readBack->dib);
        GlobalFree(readBack->dib);
    }
    *readBack = ReadBack{};
}

// For a box 5 × 4 the stride is 16, so the top row starts at rows + 48 and its red at rows + 50;
// the negative stride then steps down the picture.
PlaneView PlaneOf(const ReadBack &r, int32_t plane) {
    if (!r.rows) return PlaneView{};
    const BYTE *top = r.rows + static_cast<size_t>(r.box.height - 1) * r.stride;  // the box's top row
    return {top + (2 - plane), -static_cast<ptrdiff_t>(r.stride), 3, r.box.left, r.box.top, r.box.left + r.box.width,
            r.box.top + r.box.height};  // stored blue, green, red
}

}  // namespace surface
