// The stand-in host's pictures and memory blocks, called through its
// resolver as a plug-in calls them.
#include <algorithm>
#include <cstring>

#include "tests/support/pictures.h"

namespace {

// Drives the host's picture and memory block services through pointers that the fixture resolves
// before each test. Description and Rect16 cross that boundary by address, so their field order
// and widths must stay as the services use them. Pictures come from raw pixels or from a DIB in a
// global block, and are checked by size, pixels, lock count or by drawing them into a bitmap. The
// DIB's block passes to the host only when the build succeeds and its second argument is 1;
// otherwise the test must free it.
struct Description {
    int32_t hostWord0, hostWord1, width, height;
};
// The order is top, left, bottom, right, unlike a Win32 RECT, which starts with left. Bottom and
// right lie just outside the area drawn.
struct Rect16 {
    int16_t top, left, bottom, right;
};

// Takes a function type and returns a pointer to it. The check is an EXPECT because gtest's ASSERT
// macros need a function that returns void; a missing service is reported by name and null is
// still returned.
template <typename Fn>
Fn *Service(const char *name) {
    void *address = rbhost::Resolve(name);
    EXPECT_NE(address, nullptr) << name;
    return reinterpret_cast<Fn *>(address);
}

class HostPicturesTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        lock_ = Service<int32_t(void *, Description *)>("lockPictureDescription");
        unlock_ = Service<void(void *)>("unlockPictureDescription");
        draw_ = Service<void(HDC, void *, const Rect16 *, int32_t)>("drawPicturePrimitive");
        build_ = Service<void *(HGLOBAL, int32_t)>("REALBuildPictureFromDIB");
        newBlock_ = Service<void *(int32_t)>("newMemoryBlock");
        getPtr_ = Service<void *(void *)>("memoryBlockGetPtr");
        getSize_ = Service<int32_t(void *)>("memoryBlockGetSize");
        unlockObject_ = Service<void(void *)>("REALUnlockObject");
        // The override replaces the base SetUp, so the base one runs only because it is called
        // here.
        kt::HostTest::SetUp();
    }

    // These types are matched by the compiler against those in SetUp only. The address comes from
    // a void pointer, so a change to a service's signature must be made in both places by hand.
    int32_t (*lock_)(void *, Description *) = nullptr;
    void (*unlock_)(void *) = nullptr;
    void (*draw_)(HDC, void *, const Rect16 *, int32_t) = nullptr;
    void *(*build_)(HGLOBAL, int32_t) = nullptr;
    void *(*newBlock_)(int32_t) = nullptr;
    void *(*getPtr_)(void *) = nullptr;
    int32_t (*getSize_)(void *) = nullptr;
    void (*unlockObject_)(void *) = nullptr;
};

TEST_F(HostPicturesTest, TheDescriptionGivesTheSizeAndEveryLockIsCounted) {
    kt::Owned picture = kt::MakePicture(7, 3, {});
    void *p = picture.as<void *>();
    // Starting from -1 shows that the call itself wrote the width and height.
    Description d{-1, -1, -1, -1};
    lock_(p, &d);
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 3);
    lock_(p, &d);
    EXPECT_EQ(rbhost::PictureLockCount(p), 2);
    // Has to be taken while both locks are open; the comparison after the two unlocks relies on
    // that difference.
    rbhost::Snapshot locked = rbhost::TakeSnapshot();
    unlock_(p);
    unlock_(p);
    EXPECT_FALSE(rbhost::TakeSnapshot() == locked) << "a snapshot sees an open lock";
    EXPECT_EQ(rbhost::PictureLockCount(p), 0);
}

TEST_F(HostPicturesTest, AFailingDescriptionFillsNothingButStillTakesItsLock) {
    kt::Owned picture = kt::MakePicture(7, 3, {});
    Description d{0, 0, 0, 0};
    rbhost::FailCall("lockPictureDescription", 1);
    EXPECT_EQ(lock_(picture.as<void *>(), &d), 0);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.height, 0);
    // The failed call returned 0 and filled nothing, yet it took a lock, so it needs its unlock
    // like one that worked.
    unlock_(picture.as<void *>());
}

// Into the rectangle, scaled, on a bitmap selected into a memory context.
TEST_F(HostPicturesTest, DrawingScalesThePictureIntoTheRectangle) {
    const std::vector<uint32_t> pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    kt::Owned picture = kt::MakePicture(2, 2, pixels);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = kt::MakeBitmap(6, 5, kt::Fill(6, 5, 0xAAAAAA));
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Four by four pixels for a two by two picture, so each source pixel covers a 2 × 2 square.
    // Row 0 and columns 0 and 5 of the bitmap lie outside and must keep 0xAAAAAA.
    Rect16 rect{1, 1, 5, 5};  // top, left, bottom, right
    draw_(memory, picture.as<void *>(), &rect, 0);
    // The bitmap has to leave the context before it is deleted; Windows does not delete one that
    // is still selected.
    SelectObject(memory, old);
    std::vector<uint32_t> expected = kt::Fill(6, 5, 0xAAAAAA);
    // Maps each target pixel back to its source. For y = 3, x = 4 the source index is (2 / 2) * 2
    // + 3 / 2 = 3, so 0xA0B0C0 is expected at index 22.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) expected[static_cast<size_t>(y * 6 + x)] = pixels[static_cast<size_t>((y - 1) / 2 * 2 + (x - 1) / 2)];
    std::vector<uint32_t> got = kt::BitmapPixels(bitmap);
    EXPECT_EQ(got, expected) << kt::PixelText(got);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(HostPicturesTest, APackedDIBBecomesANewPictureAndItsBlockTheHosts) {
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0x040506, 0x070809};
    // A 24-bit DIB may still carry a colour table. Two entries of four bytes put the rows 8 bytes
    // further on, and the pixels must come out the same.
    for (uint32_t colours : {0u, 2u}) {
        SCOPED_TRACE(std::to_string(colours) + " colours in the table");
        HGLOBAL dib = kt::MakeDIB24(3, 2, pixels, colours);
        void *picture = build_(dib, 1);  // the block is freed with it: the snapshot shows any that is not
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(rbhost::PictureWidth(picture), 3);
        EXPECT_EQ(rbhost::PictureHeight(picture), 2);
        EXPECT_EQ(kt::PicturePixels(picture), pixels);
        rbhost::Release(picture);
    }
}

// A picture keeps its own packed copy: what it draws and gives back comes
// from neither the DIB's padding nor the DIB itself once that is spoilt and
// gone, whichever way its rows ran.
TEST_F(HostPicturesTest, APictureBuiltFromADIBKeepsItsOwnCopy) {
    const std::vector<uint32_t> pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};  // 3 × 2
    // Three pixels of three bytes use 9 bytes, and DIB rows are padded to a multiple of four, so
    // each row has 3 spare bytes.
    const size_t stride = 12, used = 9;
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down rows" : "bottom-up rows");
        HGLOBAL dib = kt::MakeDIB24(3, 2, pixels);
        unsigned char *bytes = static_cast<unsigned char *>(GlobalLock(dib));
        unsigned char *rows = bytes + sizeof(BITMAPINFOHEADER);
        if (topDown) {
            // Rows run bottom-up when the height is positive. Swapping the two rows and making the
            // height negative describes the same picture, so one list of expected pixels serves
            // both turns.
            std::swap_ranges(rows, rows + stride, rows + stride);
            reinterpret_cast<BITMAPINFOHEADER *>(bytes)->biHeight = -2;
        }
        // Fills bytes 9 to 11 of each row, so that padding taken for pixels would show up as 0xAA.
        for (size_t row = 0; row < 2; ++row) std::memset(rows + row * stride + used, 0xAA, stride - used);
        GlobalUnlock(dib);
        // With 0 the block stays the test's, which is what allows it to be overwritten and freed
        // below.
        void *picture = build_(dib, 0);
        ASSERT_NE(picture, nullptr);
        // Overwritten before it is freed, because freed memory may keep its old bytes and hide a
        // picture that still reads from it.
        std::memset(static_cast<unsigned char *>(GlobalLock(dib)) + sizeof(BITMAPINFOHEADER), 0x55, 2 * stride);
        GlobalUnlock(dib);
        GlobalFree(dib);

        EXPECT_EQ(kt::PixelText(kt::PicturePixels(picture)), kt::PixelText(pixels));
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = kt::MakeBitmap(3, 2, kt::Fill(3, 2, 0));
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The same size as the picture, so nothing is scaled and the pixels can be compared one to
        // one.
        Rect16 rect{0, 0, 2, 3};  // top, left, bottom, right
        draw_(memory, picture, &rect, 0);
        SelectObject(memory, old);
        EXPECT_EQ(kt::PixelText(kt::BitmapPixels(bitmap)), kt::PixelText(pixels));
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        rbhost::Release(picture);
    }
}

TEST_F(HostPicturesTest, WithoutTakingItOverTheBlockStaysTheCallers) {
    HGLOBAL dib = kt::MakeDIB24(1, 1, {0x123456});
    kt::Owned picture(build_(dib, 0));
    EXPECT_EQ(kt::PicturePixels(picture.get()), std::vector<uint32_t>{0x123456});
    // GlobalFree returns null on success, so this also shows that the host had not freed the
    // block.
    EXPECT_EQ(GlobalFree(dib), nullptr);
}

TEST_F(HostPicturesTest, ADIBItCannotReadGivesNilAndStaysTheCallers) {
    // Each case breaks a good 3 × 2 DIB in one way: spoil edits the header in place, and shorter
    // is the number of bytes cut from the block's end.
    struct Case {
        const char *what;
        void (*spoil)(BITMAPINFOHEADER &h);
        SIZE_T shorter;
    };
    // The good rows take 2 * 12 = 24 bytes. A height of 3 or -3 asks for 36, one table entry moves
    // the rows 4 bytes past their place, and cutting one byte leaves 23.
    const Case kCases[] = {
        {"8 bits per pixel", [](BITMAPINFOHEADER &h) { h.biBitCount = 8; }, 0},
        {"compressed", [](BITMAPINFOHEADER &h) { h.biCompression = 1; }, 0},
        {"no width", [](BITMAPINFOHEADER &h) { h.biWidth = 0; }, 0},
        {"a core header", [](BITMAPINFOHEADER &h) { h.biSize = 12; }, 0},
        {"rows taller than the block", [](BITMAPINFOHEADER &h) { h.biHeight = 3; }, 0},
        {"a table past the rows", [](BITMAPINFOHEADER &h) { h.biClrUsed = 1; }, 0},
        {"the last row cut", [](BITMAPINFOHEADER &) {}, 1},
        {"the last row cut from rows that run from the top", [](BITMAPINFOHEADER &h) { h.biHeight = -h.biHeight; }, 1},
        {"rows from the top taller than the block", [](BITMAPINFOHEADER &h) { h.biHeight = -3; }, 0},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        HGLOBAL dib = kt::MakeDIB24(3, 2, kt::Fill(3, 2, 0xFFFFFF));
        BITMAPINFOHEADER *h = static_cast<BITMAPINFOHEADER *>(GlobalLock(dib));
        c.spoil(*h);
        GlobalUnlock(dib);
        // Comes after the unlock, since a locked block cannot be moved. Resizing may give a new
        // handle, so dib is replaced.
        if (c.shorter) dib = GlobalReAlloc(dib, GlobalSize(dib) - c.shorter, GMEM_MOVEABLE);
        // Passes 1, yet a build that fails must not take the block; the GlobalFree below would not
        // return null if it had.
        EXPECT_EQ(build_(dib, 1), nullptr);
        EXPECT_EQ(GlobalFree(dib), nullptr) << "the block is still the caller's";
    }
}

TEST_F(HostPicturesTest, EachPictureServiceFailsOnRequest) {
    HGLOBAL dib = kt::MakeDIB24(1, 1, {0x123456});
    rbhost::FailCall("REALBuildPictureFromDIB", 1);
    EXPECT_EQ(build_(dib, 1), nullptr);
    GlobalFree(dib);

    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, 0xFFFFFF));
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Made from the screen's context, because a new memory context holds a one-bit bitmap and
    // would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 2, 2, BLACKNESS);  // a new bitmap holds anything
    Rect16 rect{0, 0, 2, 2};
    // Drawing returns nothing, so the failure shows only in the pixels: the picture is white and
    // the bitmap must stay black.
    rbhost::FailCall("drawPicturePrimitive", 1);
    draw_(memory, picture.as<void *>(), &rect, 0);
    SelectObject(memory, old);
    EXPECT_EQ(kt::BitmapPixels(bitmap), kt::Fill(2, 2, 0)) << "nothing drawn";
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    rbhost::FailCall("newMemoryBlock", 1);
    EXPECT_EQ(newBlock_(8), nullptr);
    void *block = newBlock_(8);
    // The plan covers one call: the first gives null, and the next one on the same block gives its
    // address.
    rbhost::FailCall("memoryBlockGetPtr", 1);
    EXPECT_EQ(getPtr_(block), nullptr);
    EXPECT_NE(getPtr_(block), nullptr);
    unlockObject_(block);
}

TEST_F(HostPicturesTest, MemoryBlocksAreZeroFilledAndLiveUntilReleased) {
    int live = rbhost::LiveCount(rbhost::Kind::MemoryBlock);
    void *block = newBlock_(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(getSize_(block), 100);
    EXPECT_EQ(rbhost::MemoryBlockBytes(block), std::string(100, '\0'));
    std::memcpy(getPtr_(block), "abc", 3);
    // The length is given because the text holds a zero byte, where a plain C string would end.
    // The write through the pointer is seen in the block's own bytes.
    EXPECT_EQ(rbhost::MemoryBlockBytes(block).substr(0, 4), std::string("abc\0", 4));
    EXPECT_EQ(rbhost::LiveCount(rbhost::Kind::MemoryBlock), live + 1);
    unlockObject_(block);
    EXPECT_EQ(rbhost::LiveCount(rbhost::Kind::MemoryBlock), live);
    // An empty block still has an address, so a null pointer from getPtr_ does not mean a size of
    // 0.
    void *empty = newBlock_(0);
    EXPECT_NE(getPtr_(empty), nullptr);
    EXPECT_EQ(getSize_(empty), 0);
    unlockObject_(empty);
}

// The host's memory is used again once released: a new block of any size,
// small or big, still starts as zeros.
TEST_F(HostPicturesTest, ANewMemoryBlockShowsNothingOfAReleasedOne) {
    for (int32_t size : {1, 24, 100, 4000, 20000, 70000, 1 << 20}) {
        SCOPED_TRACE(size);
        // The first round leaves 0xAA behind on release, so the later rounds can be handed used
        // memory of the same size.
        for (int round = 0; round < 3; ++round) {
            void *block = newBlock_(size);
            ASSERT_NE(block, nullptr);
            const std::string bytes = rbhost::MemoryBlockBytes(block);
            // Counting zeros against the size also fails if fewer bytes than asked for come back.
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\0'), size) << "round " << round;
            std::memset(getPtr_(block), 0xAA, static_cast<size_t>(size));
            unlockObject_(block);
        }
    }
}

}  // namespace
