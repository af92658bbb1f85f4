#include "surface/pixels/read.h"

#include "host/services.h"
#include "surface/dib/packed_dib.h"

namespace surface {

namespace {

// Depths at and above which a drawing's colours do not depend on its place,
// and at which the screen's format holds 8 bits a channel.
constexpr int kPlaceFreeDepth = 16;
constexpr int kTrueColourDepth = 24;

// The whole picture, its top-left corner at minus the box's.
void DrawAt(HDC dc, REALpicture picture, PictureSize size, Box box) {
    Rect16 drawing{static_cast<int16_t>(-box.top), static_cast<int16_t>(-box.left),
                   static_cast<int16_t>(size.height - box.top), static_cast<int16_t>(size.width - box.left)};
    host::drawPicturePrimitive(dc, picture, &drawing, 0);
}

BITMAPINFO Info24(int32_t width, int32_t rows) {
    BITMAPINFO info{};
    info.bmiHeader = InfoHeader(width, rows, 24);  // bottom-up
    return info;
}

// The picture drawn over black into a bitmap of the screen's format made
// from a blank DIB, then read back as a new 24-bit DIB of the whole
// picture. None when any step fails.
HGLOBAL DrawWholeCompatible(REALpicture picture, PictureSize size) {
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HGLOBAL blank = memory ? NewDIB(size.width, size.height, 24) : nullptr;
    HBITMAP bitmap = blank ? BitmapFromDIB(blank, nullptr) : nullptr;  // the screen's format, black
    if (blank) GlobalFree(blank);
    HGDIOBJ previous = bitmap ? SelectObject(memory, bitmap) : nullptr;
    HGLOBAL dib = nullptr;
    if (previous) {
        DrawAt(memory, picture, size, WholeOf(size));
        dib = DIBFromDCRect(memory, RECT{0, 0, size.width, size.height}, nullptr);
        SelectObject(memory, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return dib;
}

// The band's rows in the section: the top `box.height` of its rows, its
// bottom row first in memory.
Band SectionBand(const PictureRead &read, Box box) {
    ptrdiff_t stride = static_cast<ptrdiff_t>(DIBStride(read.width, 24));
    return Band{read.bits + static_cast<size_t>(read.rows - 1) * static_cast<size_t>(stride), -stride, box};
}

// At 24 bits and more the host draws into the section itself.
bool DrawIntoSection(PictureRead *read, Box box) {
    if (!PatBlt(read->memory, 0, 0, box.width, box.height, BLACKNESS)) return false;
    DrawAt(read->memory, read->picture, read->size, box);
    return GdiFlush() != FALSE;
}

// At 16 bits into the bitmap of the screen's format, which is then read
// back into the section's top rows, out of its memory context as GetDIBits
// asks.
bool DrawThroughScreenFormat(PictureRead *read, Box box) {
    HGDIOBJ previous = SelectObject(read->memory, read->screenFormat);
    if (!previous) return false;
    bool drawn = PatBlt(read->memory, 0, 0, box.width, box.height, BLACKNESS) != FALSE;
    if (drawn) DrawAt(read->memory, read->picture, read->size, box);
    if (!SelectObject(read->memory, previous)) drawn = false;
    if (!drawn) return false;
    BITMAPINFO info = Info24(read->width, read->rows);
    size_t skipped = static_cast<size_t>(read->rows - box.height) * static_cast<size_t>(DIBStride(read->width, 24));
    UINT lines = static_cast<UINT>(box.height);
    return GetDIBits(read->screen, read->screenFormat, static_cast<UINT>(read->rows - box.height), lines,
                     read->bits + skipped, &info, DIB_RGB_COLORS) == static_cast<int>(lines);
}

}  // namespace

void OpenPicture(REALpicture picture, PictureRead *read) {
    *read = PictureRead{};
    read->picture = picture;
    if (!picture) return;
    PictureDescription description{};  // a host without the service leaves 0 × 0
    host::lockPictureDescription(picture, &description);
    read->size = {description.width, description.height};
}

bool Readable(const PictureRead &read) {
    return read.picture && read.size.width > 0 && read.size.height > 0 && read.size.width <= kLargestPictureSide &&
           read.size.height <= kLargestPictureSide;
}

bool PrepareBands(PictureRead *read, int32_t width, int32_t rows) {
    if (!Readable(*read) || width <= 0 || rows <= 0) return false;
    if (read->wholeRows) return true;  // prepared before, for another walk of the call
    if (read->screen)
        return read->section && (read->previous || read->screenFormat) && width <= read->width && rows <= read->rows;
    read->screen = GetDC(nullptr);
    if (!read->screen) return false;
    read->depth = GetDeviceCaps(read->screen, BITSPIXEL) * GetDeviceCaps(read->screen, PLANES);
    if (read->depth < kPlaceFreeDepth) {
        ReleaseDC(nullptr, read->screen);
        read->screen = nullptr;
        read->whole = DrawWholeCompatible(read->picture, read->size);
        read->wholeRows = read->whole ? LockDIB24Bits(read->whole, read->size.width, read->size.height) : nullptr;
        return read->wholeRows != nullptr;
    }

    read->width = width;
    read->rows = rows;
    read->memory = CreateCompatibleDC(read->screen);
    if (!read->memory) return false;
    BITMAPINFO info = Info24(width, rows);
    void *bits = nullptr;
    read->section = CreateDIBSection(read->memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    read->bits = static_cast<BYTE *>(bits);
    if (!read->section || !read->bits) return false;
    if (read->depth < kTrueColourDepth) {
        read->screenFormat = CreateCompatibleBitmap(read->screen, width, rows);
        return read->screenFormat != nullptr;
    }
    read->previous = SelectObject(read->memory, read->section);
    return read->previous != nullptr;
}

bool DrawBand(PictureRead *read, Box box, Band *band) {
    if (read->wholeRows) {
        ptrdiff_t stride = static_cast<ptrdiff_t>(DIBStride(read->size.width, 24));
        const BYTE *top =
            read->wholeRows + static_cast<size_t>(read->size.height - 1 - box.top) * static_cast<size_t>(stride);
        *band = Band{top + 3 * static_cast<size_t>(box.left), -stride, box};
        return true;
    }
    bool drawn = read->screenFormat ? DrawThroughScreenFormat(read, box) : DrawIntoSection(read, box);
    if (!drawn) {
        read->failed = true;
        return false;
    }
    *band = SectionBand(*read, box);
    return true;
}

bool ReadBox(PictureRead *read, Box box, Band *band) {
    if (!Within(box, read->size)) return false;
    return PrepareBands(read, box.width, box.height) && DrawBand(read, box, band);
}

void ClosePicture(PictureRead *read) {
    // The context goes before the bitmaps, so that none is deleted while
    // selected, even where the selection could not be undone.
    if (read->previous) SelectObject(read->memory, read->previous);
    if (read->memory) DeleteDC(read->memory);
    if (read->section) DeleteObject(read->section);
    if (read->screenFormat) DeleteObject(read->screenFormat);
    if (read->screen) ReleaseDC(nullptr, read->screen);
    if (read->wholeRows) UnlockDIB(read->whole);
    if (read->whole) GlobalFree(read->whole);
    if (read->picture) host::unlockPictureDescription(read->picture);
    *read = PictureRead{};
}

void OpenPictures(const REALpicture pictures[], int count, PictureReads *reads) {
    reads->count = 0;
    for (int k = 0; k < count; ++k) {
        reads->of[k] = -1;
        if (!pictures[k]) continue;
        for (int i = 0; i < k && reads->of[k] < 0; ++i)
            if (pictures[i] == pictures[k]) reads->of[k] = reads->of[i];
        if (reads->of[k] >= 0) continue;
        reads->of[k] = reads->count;
        OpenPicture(pictures[k], &reads->reads[reads->count++]);
    }
    for (int k = count; k < kMostPictures; ++k) reads->of[k] = -1;
}

PictureRead *ReadOf(PictureReads *reads, int k) { return reads->of[k] < 0 ? nullptr : &reads->reads[reads->of[k]]; }

void ClosePictures(PictureReads *reads) {
    for (int i = 0; i < reads->count; ++i) ClosePicture(&reads->reads[i]);
    reads->count = 0;
}

namespace {

// Which reads a walk draws: those of a picture walked.
void DrawnReads(const PictureReads &reads, const bool walked[], bool drawn[]) {
    for (int i = 0; i < kMostPictures; ++i) drawn[i] = false;
    for (int k = 0; k < kMostPictures; ++k)
        if (walked[k] && reads.of[k] >= 0) drawn[reads.of[k]] = true;
}

}  // namespace

bool PrepareWalk(PictureReads *reads, const bool walked[], Box box, int32_t rows) {
    bool drawn[kMostPictures];
    DrawnReads(*reads, walked, drawn);
    for (int i = 0; i < reads->count; ++i)
        if (drawn[i] && (!Within(box, reads->reads[i].size) || !PrepareBands(&reads->reads[i], box.width, rows))) {
            reads->reads[i].failed = true;
            return false;
        }
    return true;
}

bool DrawBands(PictureReads *reads, const bool walked[], Box band, Band bands[]) {
    bool drawn[kMostPictures];
    DrawnReads(*reads, walked, drawn);
    Band of[kMostPictures];
    for (int i = 0; i < reads->count; ++i)
        if (drawn[i] && !DrawBand(&reads->reads[i], band, &of[i])) return false;
    for (int k = 0; k < kMostPictures; ++k)
        bands[k] = walked[k] && reads->of[k] >= 0 ? of[reads->of[k]] : Band{nullptr, 0, band};
    return true;
}

}  // namespace surface
