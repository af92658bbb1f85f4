// The DIB utilities on their own, linked in directly.
#include <cstring>

#include "surface/dib/packed_dib.h"
#include "tests/support/pictures.h"

namespace {

using namespace surface;

// Platform objects are counted from before the base set-up runs, and RectTest calls this set-up
// before it creates any bitmap or context of its own. Keep that order in further fixtures, or
// their objects may fall outside the counting.
class PackedDIBTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
    }
};

// Copies the whole block as GlobalSize reports it, so that a test can check length and content
// after the lock has ended. The handle must be valid: callers assert that it is not null first.
std::vector<uint8_t> Bytes(HGLOBAL block) {
    const uint8_t *p = static_cast<const uint8_t *>(GlobalLock(block));
    std::vector<uint8_t> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

TEST_F(PackedDIBTest, RowsArePaddedToFourBytes) {
    // A row is width × 24 bits rounded up to a multiple of 32. Width 3 needs 9 bytes and gets 12,
    // while width 4 needs exactly 12 and gets no padding.
    const int64_t kStrides[][2] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto &row : kStrides) EXPECT_EQ(DIBStride(row[0], 24), row[1]) << "width " << row[0];
    // Below 8 bits the rounding starts from bits, not bytes: 9 pixels at 1 bit fill 2 bytes and
    // take 4, and 33 pixels fill 5 bytes and take 8.
    EXPECT_EQ(DIBStride(9, 1), 4);
    EXPECT_EQ(DIBStride(33, 1), 8);
    EXPECT_EQ(DIBStride(3, 8), 4);
}

TEST_F(PackedDIBTest, ANewDIBHasItsHeaderAndOnlyZerosAfterIt) {
    // Widths 1 to 5 leave 1, 2, 3, 0 and 1 bytes of padding in a row, so each possible amount
    // occurs.
    for (int32_t width = 1; width <= 5; ++width) {
        HGLOBAL dib = NewDIB(width, 2, 24);
        ASSERT_NE(dib, nullptr);
        std::vector<uint8_t> bytes = Bytes(dib);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(40 + DIBStride(width, 24) * 2)) << "width " << width;
        BITMAPINFOHEADER h;
        std::memcpy(&h, bytes.data(), sizeof h);
        BITMAPINFOHEADER expected = kt::InfoHeader(width, 2, 24);
        // One comparison covers all the fields, which works because the 40 bytes of a
        // BITMAPINFOHEADER have no gaps between them.
        EXPECT_EQ(std::memcmp(&h, &expected, sizeof h), 0) << "width " << width;
        for (size_t i = 40; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i << ", width " << width;
        GlobalFree(dib);
    }
}

TEST_F(PackedDIBTest, TheBitCountIsRoundedUpToASupportedDepth) {
    // Requests below 1 become 1, those between two depths go up to the next, and everything above
    // 8 becomes 24, even 32. The table holds 4 bytes for each of 2^bits colours, so 4 bits give 16
    // × 4 = 64, and 24 bits have none.
    const struct {
        int32_t asked;
        WORD made;
        size_t table;
    } kCases[] = {{-3, 1, 8},  {0, 1, 8},   {1, 1, 8},    {2, 4, 64},   {4, 4, 64},  {5, 8, 1024},
                  {8, 8, 1024}, {9, 24, 0}, {16, 24, 0}, {24, 24, 0}, {32, 24, 0}, {1000, 24, 0}};
    for (const auto &c : kCases) {
        HGLOBAL dib = NewDIB(3, 1, c.asked);
        ASSERT_NE(dib, nullptr);
        BITMAPINFOHEADER h = kt::DIBHeader(dib);
        EXPECT_EQ(h.biBitCount, c.made) << "asked " << c.asked;
        // Three pixels take a 4-byte row at 1, 4 and 8 bits and a 12-byte row at 24, so the 8-bit
        // block is 40 + 1024 + 4 = 1068 bytes.
        EXPECT_EQ(GlobalSize(dib), 40 + c.table + static_cast<size_t>(DIBStride(3, c.made))) << "asked " << c.asked;
        GlobalFree(dib);
    }
}

// Sizes are formed in 64 bits: in 32 they would wrap to a small block that
// the rows are then written far past.
TEST_F(PackedDIBTest, NoDIBForAnEmptyOrAnOversizedPicture) {
    // 65536 × 65536 is the telling case: a stride of 196608 times 65536 rows is exactly 3 × 2^32,
    // which is 0 in 32 bits. 32767 × 32767 needs 3221127168 bytes, which fits in an unsigned
    // 32-bit number but not in a signed one, and is refused too.
    const int32_t kSizes[][2] = {{0, 1},     {1, 0},     {-1, 5},          {5, -1},      {65536, 65536},
                                 {2000000000, 1}, {1, 2000000000}, {32767, 32767}, {INT32_MAX, INT32_MAX}};
    for (const auto &size : kSizes) {
        HGLOBAL dib = NewDIB(size[0], size[1], 24);
        EXPECT_EQ(dib, nullptr) << size[0] << " x " << size[1];
        if (dib) GlobalFree(dib);
    }
}

TEST_F(PackedDIBTest, TheColourTableFollowsTheHeadersRule) {
    // A nonzero biClrUsed replaces the count that follows from the depth, even at 24 bits. Entries
    // are 4 bytes after a 40-byte header but 3 after a 12-byte core header, hence 256 × 3 = 768. A
    // count of 0x10000 would become 0 if it were narrowed to 16 bits.
    const struct {
        const char *what;
        DWORD headerSize;
        WORD bits;
        DWORD clrUsed;
        uint32_t colours;
        uint64_t tableSize;
    } kCases[] = {
        {"1 bit", 40, 1, 0, 2, 8},
        {"4 bits", 40, 4, 0, 16, 64},
        {"8 bits", 40, 8, 0, 256, 1024},
        {"24 bits", 40, 24, 0, 0, 0},
        {"24 bits with colours in use", 40, 24, 7, 7, 28},
        {"8 bits with fewer in use", 40, 8, 20, 20, 80},
        {"more colours than 16 bits of table hold", 40, 24, 0x10000, 0x10000, 0x40000},
        {"a core header of 8 bits", 12, 8, 0, 256, 768},
        {"a core header of 24 bits", 12, 24, 0, 0, 0},
    };
    for (const auto &c : kCases) {
        // The size in the first 4 bytes tells the functions which header layout follows. Only the
        // header is supplied, with no table behind it, so the answers have to come from its fields
        // alone.
        uint8_t header[40] = {};
        std::memcpy(header, &c.headerSize, 4);
        if (c.headerSize == 40) {
            BITMAPINFOHEADER h = kt::InfoHeader(1, 1, c.bits);
            h.biClrUsed = c.clrUsed;
            std::memcpy(header, &h, sizeof h);
        } else {
            // The 4-byte size and three 2-byte fields (width, height, planes) come before the bit
            // count, which puts it at offset 10.
            std::memcpy(header + 10, &c.bits, 2);  // BITMAPCOREHEADER's bcBitCount
        }
        EXPECT_EQ(DIBColorCount(header), c.colours) << c.what;
        EXPECT_EQ(DIBColorTableSize(header), c.tableSize) << c.what;
        EXPECT_EQ(DIBPixelOffset(header), c.headerSize + c.tableSize) << c.what;
    }
}

TEST_F(PackedDIBTest, LockDIBBitsGivesTheFirstPixelByteAndUnlockDIBEndsTheLock) {
    HGLOBAL dib = NewDIB(2, 2, 8);
    BYTE *bits = LockDIBBits(dib);
    ASSERT_NE(bits, nullptr);
    // Locks nest, and a block that is already locked keeps its address, so this second lock
    // reveals where the block starts. Its own unlock leaves the lock taken by LockDIBBits in
    // place, which is why the count below is still 1.
    const BYTE *start = static_cast<const BYTE *>(GlobalLock(dib));
    GlobalUnlock(dib);
    // The depth of 8 bits is chosen for its colour table: the pixels start after 40 + 256 × 4
    // bytes, not directly after the header.
    EXPECT_EQ(bits - start, 40 + 1024);
    EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 1u);
    UnlockDIB(dib);
    EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(dib);
}

// A DIB that is not what a walk of 24-bit rows expects is never walked.
TEST_F(PackedDIBTest, LockDIB24BitsTakesOnlyA24BitDIBOfTheExpectedSize) {
    // The expected size differs from the real one in a single respect per row. Widths 3 and 4 both
    // have a stride of 12, so the "narrower" DIB has a block of the right size and only its header
    // gives it away. The last row loses one of its 40 + 24 bytes.
    const struct {
        const char *what;
        int32_t width, height, bits, expectWidth, expectHeight;
        SIZE_T cut;
    } kCases[] = {
        {"as expected", 3, 2, 24, 3, 2, 0},     {"8 bits", 3, 2, 8, 3, 2, 0},
        {"narrower", 3, 2, 24, 4, 2, 0},        {"lower", 3, 2, 24, 3, 3, 0},
        {"rows cut short", 3, 2, 24, 3, 2, 1},
    };
    for (const auto &c : kCases) {
        HGLOBAL dib = NewDIB(c.width, c.height, c.bits);
        if (c.cut) dib = GlobalReAlloc(dib, GlobalSize(dib) - c.cut, GMEM_MOVEABLE);
        BYTE *bits = LockDIB24Bits(dib, c.expectWidth, c.expectHeight);
        EXPECT_EQ(bits != nullptr, std::string(c.what) == "as expected") << c.what;
        // Only a successful call leaves a lock to end. After a refusal the count must already be
        // 0, which the next line checks for both outcomes.
        if (bits) UnlockDIB(dib);
        EXPECT_EQ(GlobalFlags(dib) & GMEM_LOCKCOUNT, 0u) << c.what;
        GlobalFree(dib);
    }
    HGLOBAL topDown = kt::MakeDIB24(2, 2, kt::Fill(2, 2, 0));
    static_cast<BITMAPINFOHEADER *>(GlobalLock(topDown))->biHeight = -2;
    GlobalUnlock(topDown);
    EXPECT_EQ(LockDIB24Bits(topDown, 2, 2), nullptr) << "rows from the top";
    // An expected height of -2 equals the header's biHeight, yet the answer is still null: a
    // negative height is refused in itself, not just as a mismatch.
    EXPECT_EQ(LockDIB24Bits(topDown, 2, -2), nullptr);
    GlobalFree(topDown);
}

TEST_F(PackedDIBTest, ABitmapFromADIBAndBackKeepsEveryPixel) {
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000, 0x808080, 0x010203};
    HGLOBAL dib = kt::MakeDIB24(4, 2, pixels);
    HBITMAP bitmap = BitmapFromDIB(dib, nullptr);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32) << "the screen's format";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HGLOBAL back = DIBFromDCRect(dc, RECT{0, 0, 4, 2}, nullptr);
    // The bitmap is taken out of the context before the context is deleted, since GDI does not
    // delete a bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    ASSERT_NE(back, nullptr);
    BITMAPINFOHEADER h = kt::DIBHeader(back);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 4);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biBitCount, 24) << "32 bits per pixel read back at 24";
    EXPECT_EQ(h.biSizeImage, 24u);
    EXPECT_EQ(GlobalSize(back), 40u + 24u);
    EXPECT_EQ(kt::DIBPixels(back), pixels);
    GlobalFree(back);
    DeleteObject(bitmap);
    GlobalFree(dib);
}

TEST_F(PackedDIBTest, NothingComesOfNothing) {
    EXPECT_EQ(BitmapFromDIB(nullptr, nullptr), nullptr);
}

// Rows past the block's end are never read, whichever way they run.
TEST_F(PackedDIBTest, ADIBWhoseRowsPassItsBlockGivesNoBitmap) {
    // Cutting the 88 bytes to 60 leaves 20 bytes of pixels, one whole row and 8 bytes of the next.
    // A single missing byte must be enough for a refusal as well.
    const struct {
        const char *what;
        LONG height;
        SIZE_T cut;
    } kCases[] = {{"bottom-up, whole", 4, 0},     {"bottom-up, the last byte cut", 4, 1},
                  {"top-down, whole", -4, 0},     {"top-down, the last byte cut", -4, 1},
                  {"bottom-up, cut to 60 bytes", 4, 88 - 60}, {"top-down, cut to 60 bytes", -4, 88 - 60}};  // of 40 + 4 × 12
    for (const auto &c : kCases) {
        HGLOBAL dib = kt::MakeDIB24(4, 4, kt::Fill(4, 4, 0x123456));
        // Only the sign of the height changes, so the rows need the same 48 bytes either way. With
        // one colour throughout, the expected pixels do not depend on the direction of the rows.
        static_cast<BITMAPINFOHEADER *>(GlobalLock(dib))->biHeight = c.height;
        GlobalUnlock(dib);
        if (c.cut) dib = GlobalReAlloc(dib, GlobalSize(dib) - c.cut, GMEM_MOVEABLE);
        HBITMAP bitmap = BitmapFromDIB(dib, nullptr);
        EXPECT_EQ(bitmap != nullptr, c.cut == 0) << c.what;
        if (bitmap) {
            EXPECT_EQ(kt::BitmapPixels(bitmap), kt::Fill(4, 4, 0x123456)) << c.what;
            DeleteObject(bitmap);
        }
        GlobalFree(dib);
    }
}

// Keeps the source colours in pixels_ beside the bitmap made from them, so that a test can work
// out any rectangle with Part and compare it with what was copied or read back.
class RectTest : public PackedDIBTest {
protected:
    // A 4 × 3 bitmap of distinct colours, selected into a memory context.
    void SetUp() override {
        PackedDIBTest::SetUp();
        // Red rises by 0x10 and green by 1 per pixel, so no two pixels are equal and a copy from
        // the wrong place shows. Pixel 5 is 0x600507, and the last one is 0xC00B07.
        for (uint32_t i = 0; i < 12; ++i) pixels_.push_back(0x100000 * (i + 1) + 0x000100 * i + 7);
        bitmap_ = kt::MakeBitmap(4, 3, pixels_);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    // Undoes SetUp in reverse: the bitmap is deselected before it is deleted, and the base
    // fixture's tear-down comes last, when this fixture's objects are gone.
    void TearDown() override {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        PackedDIBTest::TearDown();
    }
    // Right and bottom are exclusive, as in GDI. Rows are 4 pixels long, so {1, 1, 3, 3} picks
    // indices 5, 6, 9 and 10.
    std::vector<uint32_t> Part(const RECT &r) {
        std::vector<uint32_t> part;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) part.push_back(pixels_[static_cast<size_t>(y * 4 + x)]);
        return part;
    }
    std::vector<uint32_t> pixels_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(RectTest, ARectangleOfAContextCopiesIntoANewBitmap) {
    const RECT kRects[] = {{0, 0, 4, 3}, {1, 1, 3, 3}, {3, 0, 4, 1}};
    for (const RECT &r : kRects) {
        HBITMAP copy = BitmapFromDCRect(dc_, r);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(kt::BitmapPixels(copy), Part(r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        DeleteObject(copy);
    }
    EXPECT_EQ(BitmapFromDCRect(dc_, RECT{2, 2, 2, 3}), nullptr) << "no width";
    EXPECT_EQ(BitmapFromDCRect(dc_, RECT{2, 2, 3, 1}), nullptr) << "upside down";
}

TEST_F(RectTest, ARectangleOfAContextReadsBackAs24Bits) {
    // The rectangle is 3 wide, so each row carries 3 bytes of padding, and it starts at column 1,
    // so an ignored left edge would show.
    RECT r{1, 0, 4, 2};
    HGLOBAL dib = DIBFromDCRect(dc_, r, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(kt::DIBHeader(dib).biBitCount, 24);
    EXPECT_EQ(kt::DIBPixels(dib), Part(r));
    GlobalFree(dib);
}

#ifndef _WIN32
// Every GDI step and allocation is checked: when one fails, nothing comes
// back and everything obtained is released (the sweep compares snapshots).
TEST_F(RectTest, WhateverStepFailsNoDIBComesBackAndNothingIsLeft) {
    HGLOBAL dib = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            dib = DIBFromDCRect(dc_, RECT{0, 0, 4, 3}, nullptr);
            // The handle keeps its old value after it is freed. The callback below only compares
            // it with null and does not use the block.
            if (dib) GlobalFree(dib);
        },
        [&](const kt::FailurePoint &point, int) { EXPECT_EQ(dib, nullptr) << point.name; });
    EXPECT_GE(struck, 9);
    // The sweep strikes allocations, and a selection is not one, so its failure is arranged
    // separately. The fixture has already made its own selection, so the first one to come belongs
    // to the call below.
    KaprelFailMemoryGdiCall("SelectObject", 1);  // the copy into its memory context
    EXPECT_EQ(DIBFromDCRect(dc_, RECT{0, 0, 4, 3}, nullptr), nullptr);
}

TEST_F(PackedDIBTest, ABitmapFromADIBFailsCleanlyAtEveryStep) {
    // Made before the sweep, so that its own allocation is not among the three failures counted
    // below.
    HGLOBAL source = kt::MakeDIB24(2, 2, kt::Fill(2, 2, 0x123456));
    HBITMAP bitmap = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            bitmap = BitmapFromDIB(source, nullptr);
            if (bitmap) DeleteObject(bitmap);
        },
        [&](const kt::FailurePoint &point, int) { EXPECT_EQ(bitmap, nullptr) << point.name; });
    EXPECT_EQ(struck, 3) << "its lock, the screen's context and the bitmap";
    GlobalFree(source);
}

// The read-back is 24 bits even where the bitmap has fewer.
TEST_F(PackedDIBTest, An8BitScreenStillReadsBackAt24Bits) {
    // The depth is set before the bitmap is made, because the bitmap takes its format from the
    // screen.
    kt::ScreenDepth depth(8);
    // The comparison below is exact, so these have to be colours that the 8-bit format can hold
    // without change.
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    HBITMAP bitmap = kt::MakeBitmap(3, 2, pixels);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HGLOBAL dib = DIBFromDCRect(dc, RECT{0, 0, 3, 2}, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(kt::DIBHeader(dib).biBitCount, 24);
    EXPECT_EQ(kt::DIBPixels(dib), pixels);
    GlobalFree(dib);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
#endif

}  // namespace
