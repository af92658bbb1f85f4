// GDI as the pixel-buffer layer and the host's drawing rely on it.
#include <cstring>
#include <vector>

#include "tests/platform/win32/platform_test.h"
#include "tests/support/strides.h"

namespace {

// Runs device contexts, bitmaps, DIB transfers, stretching, fills and DIB sections on pictures a
// few pixels wide. The fixture holds the screen's context for the whole test, and the tests make
// their memory contexts and bitmaps against it. Most drawing tests follow one path: build a small
// bitmap, select it into a memory context, draw, put the old object back, read the pixels and
// compare them with a picture worked out pixel by pixel. The base class checks for leftovers, so
// what a test makes must be deselected and deleted before it ends.
class GdiTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the screen's context is taken
        // after the baseline and returned before the check for leftovers.
        PlatformTest::SetUp();
        screen_ = GetDC(nullptr);
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(ReleaseDC(nullptr, screen_), 1);
        PlatformTest::TearDown();
    }

    BITMAP Describe(HGDIOBJ bitmap) {
        BITMAP bm{};
        // GetObject returns the number of bytes it stored and 0 on failure, so a bad handle fails
        // here and the caller gets an all-zero description. A DIB section also answers a buffer of
        // this size with a plain BITMAP.
        EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
        return bm;
    }

    HDC screen_ = nullptr;
};

using kt::InfoHeader;

// Distinct colours, one per pixel.
std::vector<uint32_t> Numbered(int count, uint32_t base) {
    std::vector<uint32_t> pixels;
    // The step changes all three channels at once, so swapped channels or shifted pixels show.
    // From 0x102030 the third pixel is 0x122436. Blue grows fastest, by 3 a pixel, and must stay
    // below 256 to keep the channels apart.
    for (int i = 0; i < count; ++i) pixels.push_back(base + static_cast<uint32_t>(i) * 0x010203);
    return pixels;
}

TEST_F(GdiTest, TheScreenHas32BitsPerPixelInOnePlane) {
    EXPECT_EQ(GetDeviceCaps(screen_, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen_, PLANES), 1);
}

TEST_F(GdiTest, ABitmapCompatibleWithTheScreenHasItsFormat) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen_, 3, 2);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm = Describe(bitmap);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Three pixels of 4 bytes; rows at this depth need no padding.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    // Windows does not promise what a new one holds; the subset's holds no
    // black, so that nothing can rely on black.
    std::vector<uint32_t> pixels = kt::BitmapPixels(bitmap);
    EXPECT_EQ(pixels.size(), 6u);
#ifndef _WIN32
    for (uint32_t pixel : pixels) EXPECT_NE(pixel, 0u) << kt::PixelText(pixels);
#endif
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiTest, ANewMemoryContextHoldsAOnePixelMonochromeBitmap) {
    HDC memory = CreateCompatibleDC(screen_);
    ASSERT_NE(memory, nullptr);
    // The format comes from the bitmap the context holds at the moment, not from the screen the
    // context was made for. Before anything is selected that is one bit per pixel.
    HBITMAP mono = CreateCompatibleBitmap(memory, 2, 2);
    EXPECT_EQ(Describe(mono).bmBitsPixel, 1) << "compatible with a new memory context means monochrome";
    HBITMAP colour = CreateCompatibleBitmap(screen_, 2, 2);
    // SelectObject hands back the object it displaces, which is the only way to get at the
    // context's first bitmap. It must be kept to be put back later.
    HGDIOBJ original = SelectObject(memory, colour);
    ASSERT_NE(original, nullptr);
    BITMAP bm = Describe(original);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HBITMAP alike = CreateCompatibleBitmap(memory, 2, 2);
    EXPECT_EQ(Describe(alike).bmBitsPixel, 32) << "compatible with the bitmap the context holds";
    // This also frees the colour bitmap for the deletions below, since a bitmap still selected
    // into a context cannot be deleted.
    EXPECT_EQ(SelectObject(memory, original), colour) << "the previous object comes back";
    for (HBITMAP b : {mono, colour, alike}) EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(GdiTest, ABitmapIsSelectedIntoOneMemoryContextAtATime) {
    HDC first = CreateCompatibleDC(screen_), second = CreateCompatibleDC(screen_);
    HBITMAP bitmap = CreateCompatibleBitmap(screen_, 2, 2);
    HGDIOBJ original = SelectObject(first, bitmap);
    EXPECT_NE(original, nullptr);
    // A refused selection returns null and leaves the second context with the bitmap it had, so
    // nothing has to be restored there.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(screen_, bitmap), nullptr) << "the screen's context takes no bitmap";
    // Putting the first context's own bitmap back is what releases the shared one; the next
    // selection into the second context depends on it.
    SelectObject(first, original);
    HGDIOBJ other = SelectObject(second, bitmap);
    EXPECT_NE(other, nullptr) << "free again once deselected";
    SelectObject(second, other);
    DeleteObject(bitmap);
    DeleteDC(first);
    DeleteDC(second);
}

TEST_F(GdiTest, GetDIBitsWithoutAPixelBufferCompletesTheHeader) {
    const struct {
        LONG width;
        // Three bytes a pixel, rounded up to a multiple of 4: width 3 needs 9 bytes and takes 12,
        // width 5 needs 15 and takes 16.
        DWORD stride;
    } kRows[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto &row : kRows) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen_, row.width, 3);
        BITMAPINFOHEADER h = InfoHeader(row.width, 3, 24);
        // With no buffer, nothing is copied and the call only fills in the header, here with 12 *
        // 3 = 36 bytes for width 3. A 24-bit BI_RGB header has no colour table behind it, so the
        // header alone can be passed as a BITMAPINFO.
        EXPECT_NE(GetDIBits(screen_, bitmap, 0, 3, nullptr, reinterpret_cast<BITMAPINFO *>(&h), DIB_RGB_COLORS), 0);
        EXPECT_EQ(h.biSizeImage, row.stride * 3) << "width " << row.width;
        EXPECT_EQ(h.biWidth, row.width);
        EXPECT_EQ(h.biHeight, 3);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
        DeleteObject(bitmap);
    }
}

TEST_F(GdiTest, GetDIBitsReads24BitRowsBottomUpWithZeroPadding) {
    // 3 × 2: the top row red, green, blue; the bottom row grey, white, black.
    std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF, 0x000000};
    HBITMAP bitmap = kt::MakeBitmap(3, 2, pixels);
    ASSERT_NE(bitmap, nullptr);
    std::vector<uint8_t> bits(24 + 8, 0xAA);  // 8 sentinels behind the rows
    BITMAPINFOHEADER h = InfoHeader(3, 2, 24);
    // The result is the number of rows copied, not a mere success flag.
    EXPECT_EQ(GetDIBits(screen_, bitmap, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO *>(&h), DIB_RGB_COLORS), 2);
    // The picture's first pixel, 0xFF0000, starts the second row at offset 12 as 00 00 FF. The
    // sentinels must survive, which shows that no more than 2 * 12 bytes were written.
    const std::vector<uint8_t> expected = {
        0x80, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0, 0, 0,  // bottom row first, then padding
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,  // blue, green, red in each pixel
        0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(bits, expected);
    DeleteObject(bitmap);
}

TEST_F(GdiTest, CreateDIBitmapWithCbmInitTakesTheRowsAtTheScreensDepth) {
    std::vector<uint32_t> pixels = Numbered(10, 0x102030);
    HGLOBAL dib = kt::MakeDIB24(5, 2, pixels);
    const unsigned char *p = static_cast<const unsigned char *>(GlobalLock(dib));
    // Without CBM_INIT the rows would be ignored and the bitmap left with undefined contents. The
    // rows start right behind the header because a 24-bit DIB has no colour table.
    HBITMAP bitmap = CreateDIBitmap(screen_, reinterpret_cast<const BITMAPINFOHEADER *>(p), CBM_INIT,
                                    p + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BITMAPINFO *>(p), DIB_RGB_COLORS);
    // The block goes before the pixels are compared, so the bitmap must hold its own copy of the
    // rows.
    GlobalUnlock(dib);
    GlobalFree(dib);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm = Describe(bitmap);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(kt::BitmapPixels(bitmap), pixels);
    DeleteObject(bitmap);
}

// A rectangle on the destination and the corner of the source that is matched with its corner.
// Corners may be negative and sizes may reach past either bitmap. The PatBlt test uses the same
// type but has no source and leaves that corner at zero.
struct BlitCase {
    const char *what;
    int x, y, width, height, sourceX, sourceY;
};

// A 3 × 3 source onto a 4 × 4 destination of 0xAAAAAA: the pixels whose
// source and destination both lie within their bitmaps are copied; no other
// pixel of the destination changes.
TEST_F(GdiTest, BitBltCopiesWhatLiesWithinBothBitmaps) {
    const BlitCase kCases[] = {
        {"all of it", 0, 0, 3, 3, 0, 0},
        {"part of it, inside", 1, 1, 2, 1, 1, 2},
        {"from before the source's corner", 0, 0, 4, 4, -1, -1},
        {"past the destination's edge", 2, 2, 4, 4, 0, 0},
        {"past the source's edge", 0, 0, 4, 4, 1, 1},
        {"to before the destination's corner", -2, -1, 3, 3, 0, 0},
    };
    const std::vector<uint32_t> source = Numbered(9, 0x112233);
    for (const BlitCase &c : kCases) {
        SCOPED_TRACE(c.what);
        HBITMAP from = kt::MakeBitmap(3, 3, source), to = kt::MakeBitmap(4, 4, kt::Fill(4, 4, 0xAAAAAA));
        HDC fromDC = CreateCompatibleDC(screen_), toDC = CreateCompatibleDC(screen_);
        HGDIOBJ oldFrom = SelectObject(fromDC, from), oldTo = SelectObject(toDC, to);
        // Clipping is not a failure: the call must succeed in the cases that reach outside a
        // bitmap too.
        EXPECT_TRUE(BitBlt(toDC, c.x, c.y, c.width, c.height, fromDC, c.sourceX, c.sourceY, SRCCOPY));
        // Both bitmaps leave their contexts before the pixels are read, because GetDIBits requires
        // a bitmap that is not selected into a context.
        SelectObject(fromDC, oldFrom);
        SelectObject(toDC, oldTo);
        std::vector<uint32_t> expected = kt::Fill(4, 4, 0xAAAAAA);
        for (int j = 0; j < c.height; ++j)
            for (int i = 0; i < c.width; ++i) {
                // For the case with corner (-2, -1), i = 2 and j = 1 pair source pixel (2, 1) with
                // destination (0, 0). Only that one and the pixel below it, from source (2, 2),
                // land inside.
                int sx = c.sourceX + i, sy = c.sourceY + j, dx = c.x + i, dy = c.y + j;
                if (sx >= 0 && sx < 3 && sy >= 0 && sy < 3 && dx >= 0 && dx < 4 && dy >= 0 && dy < 4)
                    expected[static_cast<size_t>(dy * 4 + dx)] = source[static_cast<size_t>(sy * 3 + sx)];
            }
        std::vector<uint32_t> got = kt::BitmapPixels(to);
        EXPECT_EQ(got, expected) << "got " << kt::PixelText(got) << "\nexpected " << kt::PixelText(expected);
        DeleteDC(fromDC);
        DeleteDC(toDC);
        DeleteObject(from);
        DeleteObject(to);
    }
}

// How the stand-in host draws a picture: a whole 24-bit DIB, scaled.
TEST_F(GdiTest, StretchDIBitsDrawsAWholeDIBScaledAndClipped) {
    const struct {
        const char *what;
        int x, y, width, height;
    } kCases[] = {{"as it is", 1, 1, 2, 2}, {"twice the size", 0, 0, 4, 4}, {"past the edge", 3, 2, 4, 4}};
    // 2 × 2: red, green on top; blue, white below.
    const std::vector<uint32_t> picture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    HGLOBAL dib = kt::MakeDIB24(2, 2, picture);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        HBITMAP to = kt::MakeBitmap(5, 4, kt::Fill(5, 4, 0xAAAAAA));
        HDC dc = CreateCompatibleDC(screen_);
        HGDIOBJ old = SelectObject(dc, to);
        const unsigned char *p = static_cast<const unsigned char *>(GlobalLock(dib));
        // The result counts the source rows, so it stays 2 whether the picture is enlarged or
        // partly cut off.
        EXPECT_EQ(StretchDIBits(dc, c.x, c.y, c.width, c.height, 0, 0, 2, 2, p + sizeof(BITMAPINFOHEADER),
                                reinterpret_cast<const BITMAPINFO *>(p), DIB_RGB_COLORS, SRCCOPY),
                  2);
        GlobalUnlock(dib);
        SelectObject(dc, old);
        std::vector<uint32_t> expected = kt::Fill(5, 4, 0xAAAAAA);
        for (int j = 0; j < c.height; ++j)
            for (int i = 0; i < c.width; ++i) {
                // Integer division picks the source pixel: at twice the size, i = 1 and j = 3 give
                // column 0 and row 1, which is blue. Past the edge, only i and j of 0 and 1 land
                // inside, and all four pixels come from the red corner. No case starts before the
                // bitmap, so only the far edges are tested.
                int dx = c.x + i, dy = c.y + j;
                if (dx < 5 && dy < 4)
                    expected[static_cast<size_t>(dy * 5 + dx)] =
                        picture[static_cast<size_t>((j * 2 / c.height) * 2 + i * 2 / c.width)];
            }
        std::vector<uint32_t> got = kt::BitmapPixels(to);
        EXPECT_EQ(got, expected) << "got " << kt::PixelText(got) << "\nexpected " << kt::PixelText(expected);
        DeleteDC(dc);
        DeleteObject(to);
    }
    GlobalFree(dib);
}

TEST_F(GdiTest, TheDefaultPaletteSelectsIntoTheScreenAndBackOut) {
    HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ASSERT_NE(palette, nullptr);
    HPALETTE previous = SelectPalette(screen_, palette, FALSE);
    EXPECT_NE(previous, nullptr);
    // The result is a number of remapped entries and may well be 0, so only GDI_ERROR counts as
    // failure.
    EXPECT_NE(RealizePalette(screen_), static_cast<UINT>(GDI_ERROR));
    // The context gets its former palette back before TearDown releases it, and the call must
    // return the one selected above.
    EXPECT_EQ(SelectPalette(screen_, previous, TRUE), palette);
    EXPECT_NE(RealizePalette(screen_), static_cast<UINT>(GDI_ERROR));
}

// A 24-bit bottom-up DIB section of width × height, its rows at *bits.
HBITMAP MakeSection(HDC dc, LONG width, LONG height, uint8_t **bits) {
    BITMAPINFOHEADER h = InfoHeader(width, height, 24);
    void *p = nullptr;
    // GDI allocates the rows and they belong to the section: they stay valid until DeleteObject
    // and must not be freed by themselves. If creation fails, the caller sees null in *bits, which
    // the tests check before touching the rows.
    HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO *>(&h), DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint8_t *>(p);
    return section;
}

// Turns coordinates counted from the top left into an offset into bottom-up rows and returns
// 0xRRGGBB from the blue, green, red bytes. In a 2 × 2 section, x = 1 and y = 0 give 1 * 8 + 3 =
// 11. Nothing is range-checked, and GDI's drawing must be flushed before the bytes are read.
uint32_t SectionPixel(const uint8_t *bits, LONG width, LONG height, LONG x, LONG y) {
    const uint8_t *p = bits + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(kt::Stride(width)) +
                       3 * static_cast<size_t>(x);
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

TEST_F(GdiTest, ADIBSectionDescribesItsRowsAndWhereTheyLie) {
    const struct {
        LONG width;
        LONG stride;
    } kRows[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto &row : kRows) {
        uint8_t *bits = nullptr;
        HBITMAP section = MakeSection(screen_, row.width, 3, &bits);
        ASSERT_NE(section, nullptr) << "width " << row.width;
        EXPECT_NE(bits, nullptr);
        BITMAP bm = Describe(section);
        EXPECT_EQ(bm.bmWidth, row.width);
        EXPECT_EQ(bm.bmHeight, 3);
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, 24);
        EXPECT_EQ(bm.bmWidthBytes, row.stride) << "width " << row.width;
        // The address is the one handed out at creation, so the rows can be found again from the
        // bitmap's handle alone.
        EXPECT_EQ(bm.bmBits, static_cast<void *>(bits));
        EXPECT_TRUE(DeleteObject(section));
    }
}

// The rows the caller writes are the bitmap's pixels, bottom row first, as
// BitBlt and GetDIBits read them.
TEST_F(GdiTest, WhatIsWrittenIntoASectionsRowsIsItsPixels) {
    uint8_t *bits = nullptr;
    HBITMAP section = MakeSection(screen_, 3, 2, &bits);
    ASSERT_NE(bits, nullptr);
    // The top row red, green, blue; the bottom row grey, white, black.
    const uint8_t rows[] = {0x80, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0, 0, 0,
                            0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0};
    // The array is exactly two rows of 12 bytes, the whole of the section, so its size has to
    // change with the section's. Nothing has been drawn yet, so no flush is needed before writing.
    std::memcpy(bits, rows, sizeof rows);
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFFFF, 0x000000};
    EXPECT_EQ(kt::BitmapPixels(section), pixels) << "GetDIBits";
    HBITMAP copy = CreateCompatibleBitmap(screen_, 3, 2);
    HDC from = CreateCompatibleDC(screen_), to = CreateCompatibleDC(screen_);
    HGDIOBJ oldFrom = SelectObject(from, section), oldTo = SelectObject(to, copy);
    ASSERT_NE(oldFrom, nullptr);
    // The copy has the screen's depth, so this also converts 24 bits per pixel to 32.
    EXPECT_TRUE(BitBlt(to, 0, 0, 3, 2, from, 0, 0, SRCCOPY));
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    EXPECT_EQ(kt::BitmapPixels(copy), pixels) << "BitBlt";
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(copy);
    DeleteObject(section);
}

// How the pixel-buffer layer reads a picture: a section filled black, the
// host's drawing of the whole picture at minus the box's corner, clipped to
// the section, and after GdiFlush the rows read where they lie. Padding is
// never written.
TEST_F(GdiTest, DrawingIntoASectionLandsInItsRows) {
    const std::vector<uint32_t> picture = Numbered(12, 0x102030);  // 4 × 3
    HGLOBAL dib = kt::MakeDIB24(4, 3, picture);
    const struct {
        const char *what;
        LONG left, top, width, height;  // the box of the picture read
    } kBoxes[] = {{"all of it", 0, 0, 4, 3}, {"the middle", 1, 1, 2, 2}, {"the last pixel", 3, 2, 1, 1},
                  {"the right column", 3, 0, 1, 3}};
    for (const auto &box : kBoxes) {
        SCOPED_TRACE(box.what);
        uint8_t *bits = nullptr;
        HBITMAP section = MakeSection(screen_, box.width, box.height, &bits);
        ASSERT_NE(bits, nullptr);
        size_t stride = static_cast<size_t>(kt::Stride(box.width));
        // The sentinel is not black, so the check after PatBlt shows that the fill reached every
        // pixel, and the same bytes later reveal any write to the padding.
        std::memset(bits, 0xAA, stride * static_cast<size_t>(box.height));  // sentinels, padding included
        HDC dc = CreateCompatibleDC(screen_);
        HGDIOBJ old = SelectObject(dc, section);
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(PatBlt(dc, 0, 0, box.width, box.height, BLACKNESS));
        // GDI may hold drawing back in a batch; until the flush the rows in memory need not show
        // it.
        EXPECT_TRUE(GdiFlush());
        for (LONG y = 0; y < box.height; ++y)
            for (LONG x = 0; x < box.width; ++x) EXPECT_EQ(SectionPixel(bits, box.width, box.height, x, y), 0u) << "black";
        const unsigned char *p = static_cast<const unsigned char *>(GlobalLock(dib));
        // The negative corner moves the box to the section's origin: for the middle box, picture
        // pixel (1, 1), index 5, lands at (0, 0). The result is the picture's 3 rows even where
        // the section is lower.
        EXPECT_EQ(StretchDIBits(dc, -box.left, -box.top, 4, 3, 0, 0, 4, 3, p + sizeof(BITMAPINFOHEADER),
                                reinterpret_cast<const BITMAPINFO *>(p), DIB_RGB_COLORS, SRCCOPY),
                  3);
        GlobalUnlock(dib);
        EXPECT_TRUE(GdiFlush());
        // The rows outlive the context; they go only with the section, which is therefore deleted
        // after the checks.
        SelectObject(dc, old);
        DeleteDC(dc);
        for (LONG y = 0; y < box.height; ++y) {
            for (LONG x = 0; x < box.width; ++x)
                EXPECT_EQ(SectionPixel(bits, box.width, box.height, x, y),
                          picture[static_cast<size_t>((box.top + y) * 4 + box.left + x)])
                    << "(" << x << ", " << y << ")";
            // A box 2 wide uses 6 of its 8 bytes, so bytes 6 and 7 are checked; one 4 wide fills
            // all 12 and the loop does not run. Here y counts rows as they lie in memory, from the
            // bottom.
            for (size_t i = 3 * static_cast<size_t>(box.width); i < stride; ++i)
                EXPECT_EQ(bits[static_cast<size_t>(y) * stride + i], 0xAA) << "padding byte " << i << " of row " << y;
        }
        DeleteObject(section);
    }
    GlobalFree(dib);
}

TEST_F(GdiTest, PatBltFillsWhatLiesWithinTheBitmap) {
    const BlitCase kCases[] = {
        {"all of it", 0, 0, 3, 3, 0, 0},
        {"part of it", 1, 1, 1, 2, 0, 0},
        {"past the edges", 2, -1, 4, 3, 0, 0},
    };
    for (const BlitCase &c : kCases) {
        SCOPED_TRACE(c.what);
        HBITMAP bitmap = kt::MakeBitmap(3, 3, kt::Fill(3, 3, 0xAAAAAA));
        HDC dc = CreateCompatibleDC(screen_);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // WHITENESS needs no source and no brush. Past the edges, the rectangle spans columns 2 to
        // 5 and rows -1 to 1, of which only (2, 0) and (2, 1) exist.
        EXPECT_TRUE(PatBlt(dc, c.x, c.y, c.width, c.height, WHITENESS));
        SelectObject(dc, old);
        std::vector<uint32_t> expected = kt::Fill(3, 3, 0xAAAAAA);
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x)
                if (x >= 0 && x < 3 && y >= 0 && y < 3) expected[static_cast<size_t>(y * 3 + x)] = 0xFFFFFF;
        std::vector<uint32_t> got = kt::BitmapPixels(bitmap);
        EXPECT_EQ(got, expected) << "got " << kt::PixelText(got) << "\nexpected " << kt::PixelText(expected);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

}  // namespace
