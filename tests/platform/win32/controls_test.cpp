// The subset's own test controls: what it counts, the failures it plans and
// the screen depth it can be given.
#include "tests/platform/win32/platform_test.h"

namespace {

// Checks the test controls of the Win32 subset: counts of live objects and bytes, failures planned
// by function name and call number, refusals of stale handles, and the depth of the screen. Live
// counts and bytes are compared with values read at the start of a test, not with zero. Tests that
// misuse a handle on purpose clear the misuse count before they end.
class ControlsTest : public PlatformTest {};

TEST_F(ControlsTest, LiveBlocksLocksBitmapsAndContextsAreCounted) {
    int blocks = KaprelLiveGlobalBlocks(), locks = KaprelGlobalLocks();
    int objects = KaprelLiveGdiObjects(), contexts = KaprelLiveDCs();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalLock(block);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    EXPECT_EQ(KaprelLiveGlobalBlocks(), blocks + 1);
    EXPECT_EQ(KaprelGlobalLocks(), locks + 1);
    EXPECT_EQ(KaprelLiveGdiObjects(), objects + 1);
    // The screen's context counts as well as the memory one, while neither is among the GDI
    // objects above.
    EXPECT_EQ(KaprelLiveDCs(), contexts + 2);
    GlobalUnlock(block);
    GlobalFree(block);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(KaprelLiveGlobalBlocks(), blocks);
    EXPECT_EQ(KaprelGlobalLocks(), locks);
    EXPECT_EQ(KaprelLiveGdiObjects(), objects);
    EXPECT_EQ(KaprelLiveDCs(), contexts);
}

// Bytes in use and their peaks: global blocks by their size, through every
// resize; bitmaps by their rows at their depth, kept while a deleted bitmap
// waits for its context to let go.
TEST_F(ControlsTest, BytesInUseAndTheirPeaksAreCounted) {
    int64_t global = KaprelGlobalBytes(), bitmaps = KaprelBitmapBytes();
    // Resetting brings the peaks down to what is in use now, not to zero.
    KaprelResetPeakBytes();
    EXPECT_EQ(KaprelPeakGlobalBytes(), global);
    EXPECT_EQ(KaprelPeakBitmapBytes(), bitmaps);
    EXPECT_EQ(KaprelPeakBytes(), global + bitmaps);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
    EXPECT_EQ(KaprelGlobalBytes(), global + 100);
    block = GlobalReAlloc(block, 1000, GMEM_MOVEABLE);
    EXPECT_EQ(KaprelGlobalBytes(), global + 1000);
    block = GlobalReAlloc(block, 10, GMEM_MOVEABLE);
    EXPECT_EQ(KaprelGlobalBytes(), global + 10);
    // Growing from 100 to 1000 gives a peak of 1000, not 1100: the old and new sizes are not added
    // together.
    EXPECT_EQ(KaprelPeakGlobalBytes(), global + 1000);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP deep = CreateCompatibleBitmap(screen, 3, 2);  // 32 bits: 12 bytes a row
    // Has to be made before deep is selected. A new memory context holds a one-bit bitmap, and a
    // compatible bitmap takes its depth from what is selected.
    HBITMAP mono = CreateCompatibleBitmap(memory, 33, 2);  // 1 bit: 33 bits padded to 8 bytes a row
    EXPECT_EQ(KaprelBitmapBytes(), bitmaps + 24 + 16);
    SelectObject(memory, deep);
    // Deleted while selected, so its 24 bytes stay counted until the context goes; mono is in no
    // context and its 16 go at once.
    DeleteObject(deep);
    DeleteObject(mono);
    EXPECT_EQ(KaprelBitmapBytes(), bitmaps + 24) << "the selected bitmap is still there";
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Deleting the selected bitmap was counted as a misuse.
    KaprelClearMemoryGdiMisuses();
    EXPECT_EQ(KaprelBitmapBytes(), bitmaps);
    EXPECT_EQ(KaprelPeakBitmapBytes(), bitmaps + 40);
    // The joint peak is the highest sum at one moment, not the sum of both peaks: 1000 + 0 earlier
    // beats 10 + 40 here, and 1040 was never in use.
    EXPECT_EQ(KaprelPeakBytes(), global + bitmaps + 1000) << "the block was smaller while the bitmaps lived";

    GlobalFree(block);
    EXPECT_EQ(KaprelGlobalBytes(), global);
    KaprelResetPeakBytes();
    EXPECT_EQ(KaprelPeakBytes(), global + bitmaps);
}

TEST_F(ControlsTest, ABitmapDeletedWhileSelectedLivesUntilItsContextLetsGo) {
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    // Read with the bitmap already made, so it is expected to end one lower.
    int objects = KaprelLiveGdiObjects();
    SelectObject(memory, bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(KaprelLiveGdiObjects(), objects) << "still selected";
    EXPECT_EQ(KaprelMemoryGdiMisuses(), 1);
    // The bitmap is never selected out, so deleting the context is what finally frees it.
    DeleteDC(memory);
    EXPECT_EQ(KaprelLiveGdiObjects(), objects - 1);
    KaprelClearMemoryGdiMisuses();
}

// A section is a bitmap like any other; what a new one holds is not
// promised, and here it is 0xAA so that nothing relies on it.
TEST_F(ControlsTest, ADIBSectionCountsAsABitmapAndCanBeMadeToFail) {
    BITMAPINFOHEADER h = kt::InfoHeader(2, 2, 24);
    // A BITMAPINFO is the header followed by colours. At 24 bits no colour table is needed, so the
    // header alone will do.
    BITMAPINFO *info = reinterpret_cast<BITMAPINFO *>(&h);
    int objects = KaprelLiveGdiObjects();
    void *bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(KaprelLiveGdiObjects(), objects + 1);
    // Two pixels of three bytes are padded to 8 bytes a row, and two rows make 16.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<const uint8_t *>(bits)[i], 0xAA) << "byte " << i;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, section);
    KaprelFailMemoryGdiCall("PatBlt", 1);
    EXPECT_FALSE(PatBlt(memory, 0, 0, 2, 2, BLACKNESS));
    KaprelFailMemoryGdiCall("GdiFlush", 1);
    EXPECT_FALSE(GdiFlush());
    EXPECT_TRUE(GdiFlush());
    SelectObject(memory, old);
    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_EQ(KaprelLiveGdiObjects(), objects);
    // The section made above is not counted: a plan counts calls from the moment it is set.
    KaprelFailMemoryGdiCall("CreateDIBSection", 1);
    // Any address that is not null would do; it shows that the failing call itself clears the
    // pointer.
    bits = &h;
    EXPECT_EQ(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr) << "no rows for a section not made";
    EXPECT_EQ(KaprelLiveGdiObjects(), objects);
}

TEST_F(ControlsTest, APlannedFailureStrikesExactlyTheNthCall) {
    for (const char *function : {"GlobalAlloc", "GlobalLock", "GetDC", "CreateCompatibleDC"}) {
        SCOPED_TRACE(function);
        int before = KaprelMemoryGdiCalls(function);
        KaprelFailMemoryGdiCall(function, 2);
        std::vector<bool> made;
        // Made after the plan is set, so for GlobalAlloc this is call 1 and the loop's first turn
        // is call 2, the one that fails. For the other functions the loop's second turn fails.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
        for (int i = 0; i < 3; ++i) {
            std::string f = function;
            if (f == "GlobalAlloc") {
                HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 4);
                made.push_back(b != nullptr);
                GlobalFree(b);
            } else if (f == "GlobalLock") {
                void *p = GlobalLock(block);
                made.push_back(p != nullptr);
                if (p) GlobalUnlock(block);
            } else if (f == "GetDC") {
                HDC dc = GetDC(nullptr);
                made.push_back(dc != nullptr);
                if (dc) ReleaseDC(nullptr, dc);
            } else {
                HDC dc = CreateCompatibleDC(nullptr);
                made.push_back(dc != nullptr);
                if (dc) DeleteDC(dc);
            }
        }
        GlobalFree(block);
        int extra = std::string(function) == "GlobalAlloc" ? 1 : 0;  // the block above
        // A call that was made to fail still counts as a call.
        EXPECT_EQ(KaprelMemoryGdiCalls(function) - before, 3 + extra);
        if (extra) EXPECT_EQ(made, (std::vector<bool>{false, true, true})) << "the block was the first";
        else EXPECT_EQ(made, (std::vector<bool>{true, false, true}));
    }
}

TEST_F(ControlsTest, StaleHandlesAreRefusedAndCounted) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "Windows hands back a handle it could not free";
    HDC dc = CreateCompatibleDC(nullptr);
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    // One each for the lock, the second free and the second delete; the text kept is that of the
    // latest.
    EXPECT_EQ(KaprelMemoryGdiMisuses(), 3);
    EXPECT_STREQ(KaprelLastMemoryGdiMisuse(), "DeleteDC with an unknown or deleted device context");
    KaprelClearMemoryGdiMisuses();
}

// A bitmap compatible with a screen of fewer bits keeps only what that depth
// holds: at 8 bits the nearest colour of the default palette.
TEST_F(ControlsTest, AShallowScreensBitmapsKeepWhatTheirDepthHolds) {
    // At 16 bits the channels keep 5, 6 and 5 bits and are widened again by repeating their top
    // bits. For 0x123456 the blue 0x56 becomes 10, then 80 + 2 = 0x52; red falls to 0x10 and green
    // stays 0x34.
    const struct {
        int bits;
        uint32_t colour, kept;
    } kCases[] = {
        {8, 0xFF0000, 0xFF0000}, {8, 0xF01010, 0xFF0000}, {8, 0x7F7F7F, 0x808080}, {16, 0x123456, 0x103452},
        {24, 0x123456, 0x123456}, {1, 0x202020, 0x000000},  {1, 0xE0E0E0, 0xFFFFFF},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, colour " + kt::PixelText({c.colour}));
        // Must come before the context and the bitmap, which take their depth from the screen. It
        // lasts for one turn of the loop.
        kt::ScreenDepth depth(c.bits);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), c.bits);
        ReleaseDC(nullptr, screen);
        HBITMAP bitmap = kt::MakeBitmap(1, 1, {c.colour});
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBitsPixel, c.bits);
        EXPECT_EQ(kt::BitmapPixels(bitmap), std::vector<uint32_t>{c.kept});
        DeleteObject(bitmap);
    }
    EXPECT_FALSE(KaprelSetScreenBitsPerPixel(4));
    // Shows both that the refused depth changed nothing and that the last case's depth was undone.
    EXPECT_EQ(KaprelScreenBitsPerPixel(), 32);
}

}  // namespace
