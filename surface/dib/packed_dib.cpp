/*
 * Builds, measures and locks packed DIBs in global memory, and carries pixels between them,
 * bitmaps and device contexts. The allocating and checking paths share the same 64-bit size
 * functions, so a block's size and its pixel offset agree. A device rectangle is read in two
 * steps: it is copied into a compatible bitmap, which GetDIBits then reads into a DIB. The other
 * way, a DIB's rows must fit its block before CreateDIBitmap reads them. Returned blocks and
 * bitmaps are the caller's to free.
 */
#include "surface/dib/packed_dib.h"

#include <cstring>

namespace surface {

namespace {

constexpr DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);

// A DIB header begins with its own size, which tells the header kinds apart. The copy asks no
// alignment of the pointer.
DWORD HeaderSize(const void *header) {
    DWORD size;
    std::memcpy(&size, header, sizeof size);
    return size;
}

// 1 or less gives 1, up to 4 gives 4, up to 8 gives 8, more gives 24.
WORD SupportedDepth(int64_t bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

// The rows a header announces lie within a block of `size` bytes.
bool RowsFit(const BYTE *dib, SIZE_T size) {
    // The block's size is tested first, so the header is read only where 40 bytes exist.
    if (size < kInfoHeaderSize || HeaderSize(dib) < kInfoHeaderSize) return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    if (h.biWidth <= 0 || h.biHeight == 0) return false;
    // Widened before the sign is turned, because −2147483648 has no positive counterpart in 32
    // bits.
    int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    // With no colour table, 5 × 3 pixels at 24 bits end at 40 + 16 × 3 = 88 bytes.
    uint64_t end = DIBPixelOffset(dib) + static_cast<uint64_t>(DIBImageSize(h.biWidth, rows, h.biBitCount));
    return end <= size;
}

// Reads a bitmap into a new DIB of the given depth.
HGLOBAL ReadBitmap(HBITMAP bitmap, HPALETTE palette, WORD bitCount, const BITMAP &bm) {
    BITMAPINFOHEADER header = InfoHeader(bm.bmWidth, bm.bmHeight, bitCount);
    uint64_t headerAndTable = kInfoHeaderSize + DIBColorTableSize(&header);
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    HPALETTE previous = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);

    // Header and table only at first: GetDIBits without a pixel buffer fills in the header, whose
    // biSizeImage then decides how far the block grows.
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(headerAndTable));
    BYTE *p = dib ? static_cast<BYTE *>(GlobalLock(dib)) : nullptr;
    bool ok = p != nullptr;
    if (ok) {
        std::memcpy(p, &header, sizeof header);
        ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, reinterpret_cast<BITMAPINFO *>(p),
                       DIB_RGB_COLORS) != 0;
        std::memcpy(&header, p, sizeof header);
        GlobalUnlock(dib);
    }
    // A size left at 0 is worked out from the stride instead, or the block would gain no room for
    // rows.
    if (ok && header.biSizeImage == 0)
        header.biSizeImage = static_cast<DWORD>(DIBImageSize(bm.bmWidth, bm.bmHeight, bitCount));
    uint64_t total = headerAndTable + header.biSizeImage;
    if (ok && total <= static_cast<uint64_t>(kLargestSize)) {
        // A failed GlobalReAlloc leaves the old block valid, so dib changes only on success and
        // the old handle can still be freed below.
        HGLOBAL grown = GlobalReAlloc(dib, static_cast<SIZE_T>(total), GMEM_MOVEABLE | GMEM_ZEROINIT);
        ok = grown != nullptr;
        if (ok) dib = grown;
    } else {
        ok = false;
    }
    if (ok) {
        // The block may have moved while growing, so it is locked afresh for a current pointer.
        p = static_cast<BYTE *>(GlobalLock(dib));
        // Rows not read would pass for the picture: all of them or none.
        ok = p && GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), p + headerAndTable,
                            reinterpret_cast<BITMAPINFO *>(p), DIB_RGB_COLORS) == bm.bmHeight;
        if (p) GlobalUnlock(dib);
    }
    if (!ok && dib) {
        GlobalFree(dib);
        dib = nullptr;
    }

    // The screen context is shared, so its former palette goes back before the context is
    // released.
    if (previous) SelectPalette(screen, previous, TRUE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
    return dib;
}

HGLOBAL DIBFromBitmapAt(HBITMAP bitmap, HPALETTE palette, int64_t bitCount) {
    BITMAP bm;
    if (!bitmap || GetObject(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    // A stock object, so nobody has to delete it.
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    return ReadBitmap(bitmap, palette, SupportedDepth(bitCount), bm);
}

}  // namespace

// Fields not set here stay 0; with biClrUsed at 0, DIBColorCount takes the table's length from the
// bit count.
BITMAPINFOHEADER InfoHeader(LONG width, LONG height, WORD bitCount) {
    BITMAPINFOHEADER h{};
    h.biSize = kInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = BI_RGB;
    return h;
}

int64_t DIBImageSize(int64_t width, int64_t height, int64_t bitCount) {
    int64_t stride = DIBStride(width, bitCount);
    if (stride <= 0 || height <= 0) return 0;
    // Dividing avoids a product that could overflow. At a stride of 16 the limit is 134217727
    // rows; one more would make 2147483648 bytes, and kLargestSize + 1 is returned.
    return height > kLargestSize / stride ? kLargestSize + 1 : stride * height;
}

uint32_t DIBColorCount(const void *header) {
    WORD bits;
    if (HeaderSize(header) == kInfoHeaderSize) {
        BITMAPINFOHEADER h;
        std::memcpy(&h, header, sizeof h);
        if (h.biClrUsed != 0) return h.biClrUsed;
        bits = h.biBitCount;
    } else {
        std::memcpy(&bits, static_cast<const BYTE *>(header) + 10, sizeof bits);
    }
    switch (bits) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

uint64_t DIBColorTableSize(const void *header) {
    uint64_t perColour = HeaderSize(header) == kInfoHeaderSize ? sizeof(RGBQUAD) : sizeof(RGBTRIPLE);
    return DIBColorCount(header) * perColour;
}

// An 8-bit DIB with a 40-byte header and biClrUsed 0 has its rows at 40 + 256 × 4 = 1064.
uint64_t DIBPixelOffset(const void *header) { return HeaderSize(header) + DIBColorTableSize(header); }

int64_t DIBSize(int32_t width, int32_t height, int32_t bitCount) {
    // The depth is rounded exactly as in NewDIB, so both agree on the size. For 10 × 10 at 8 bits:
    // 40 + 1024 + 12 × 10 = 1184 bytes.
    BITMAPINFOHEADER header = InfoHeader(width, height, SupportedDepth(bitCount > 24 ? 24 : bitCount));
    return kInfoHeaderSize + static_cast<int64_t>(DIBColorTableSize(&header)) +
           DIBImageSize(width, height, header.biBitCount);
}

// Only the header is written after the zeroed allocation, so a colour table starts with every
// entry black and the caller must fill it.
HGLOBAL NewDIB(int32_t width, int32_t height, int32_t bitCount) {
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFOHEADER header = InfoHeader(width, height, SupportedDepth(bitCount > 24 ? 24 : bitCount));
    int64_t size = DIBSize(width, height, bitCount);
    if (size > kLargestSize) return nullptr;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!dib) return nullptr;
    void *p = GlobalLock(dib);
    if (!p) {
        GlobalFree(dib);
        return nullptr;
    }
    std::memcpy(p, &header, sizeof header);
    GlobalUnlock(dib);
    return dib;
}

BYTE *LockDIBBits(HGLOBAL dib) {
    BYTE *p = static_cast<BYTE *>(GlobalLock(dib));
    return p ? p + DIBPixelOffset(p) : nullptr;
}

void UnlockDIB(HGLOBAL dib) { GlobalUnlock(dib); }

// Success leaves the block locked until the caller's UnlockDIB. The header's fields are compared
// only after RowsFit has passed, and a top-down DIB fails because its height is negative.
BYTE *LockDIB24Bits(HGLOBAL dib, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    BYTE *p = static_cast<BYTE *>(GlobalLock(dib));
    if (!p) return nullptr;
    BITMAPINFOHEADER h;
    bool ok = RowsFit(p, GlobalSize(dib));
    if (ok) {
        std::memcpy(&h, p, sizeof h);
        ok = h.biSize == kInfoHeaderSize && h.biBitCount == 24 && h.biCompression == BI_RGB && h.biWidth == width &&
             h.biHeight == height;
    }
    if (!ok) {
        GlobalUnlock(dib);
        return nullptr;
    }
    return p + DIBPixelOffset(p);
}

HBITMAP BitmapFromDIB(HGLOBAL dib, HPALETTE palette) {
    if (!dib) return nullptr;
    BYTE *p = static_cast<BYTE *>(GlobalLock(dib));
    if (!p) return nullptr;
    HBITMAP bitmap = nullptr;
    // CreateDIBitmap reads as many rows as the header announces, so no context is even fetched
    // unless they fit.
    HDC screen = RowsFit(p, GlobalSize(dib)) ? GetDC(nullptr) : nullptr;
    if (screen) {
        HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
        RealizePalette(screen);
        bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER *>(p), CBM_INIT, p + DIBPixelOffset(p),
                                reinterpret_cast<const BITMAPINFO *>(p), DIB_RGB_COLORS);
        if (previous) SelectPalette(screen, previous, FALSE);
        ReleaseDC(nullptr, screen);
    }
    GlobalUnlock(dib);
    return bitmap;
}

HBITMAP BitmapFromDCRect(HDC dc, const RECT &rect) {
    // Subtracted in 64 bits, since the edges may lie further apart than an int can say.
    int64_t width = static_cast<int64_t>(rect.right) - rect.left;
    int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return nullptr;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return nullptr;
    // Made compatible with dc, not memory: a new memory context holds a monochrome bitmap, and the
    // copy would lose its colours.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, static_cast<int>(width), static_cast<int>(height));
    HGDIOBJ previous = bitmap ? SelectObject(memory, bitmap) : nullptr;
    bool copied = false;
    if (previous) {
        copied = BitBlt(memory, 0, 0, static_cast<int>(width), static_cast<int>(height), dc, rect.left, rect.top,
                        SRCCOPY) != FALSE;
        // The bitmap must be out of the context before it can be deleted here or read by
        // GetDIBits.
        SelectObject(memory, previous);
    }
    DeleteDC(memory);
    if (!copied && bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

// The intermediate bitmap is deleted whether or not the read succeeds.
HGLOBAL DIBFromDCRect(HDC dc, const RECT &rect, HPALETTE palette) {
    HBITMAP copy = BitmapFromDCRect(dc, rect);
    if (!copy) return nullptr;
    HGLOBAL dib = DIBFromBitmapAt(copy, palette, 24);  // every caller reads 24 bits, even from 8-bit displays
    DeleteObject(copy);
    return dib;
}

}  // namespace surface
