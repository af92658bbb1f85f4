/*
 * Checks the round trip between host pictures, 24-bit DIBs and single-channel memory blocks.
 * PictureToDIB locks the picture's description and has the host draw it, PlaneFromDIB takes one
 * channel out of the rows, and PlaneFromPicture goes from picture to plane in one call.
 * DIBFromPlanes and PictureFromDIB lead back. Two rules recur: planes run from the top row without
 * padding while DIB rows run from the bottom with it, and a DIB belongs to the caller until a
 * picture has been built from it. Tests that read the host's call log clear it just before the
 * calls they examine.
 */
#include "tests/surface/pixel_buffer_test.h"

namespace {

using namespace surface;

std::string Bytes(std::initializer_list<int> values) { return kt::Bytes(values); }

// (red, green, blue) from three bytes.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

TEST_F(PixelBufferTest, APlaneFillsTheFirstWidthTimesHeightBytesOfAStrideByHeightBlock) {
    // 3 × 2; red 1 to 6, green 11 to 16, blue 21 to 26, row by row from the top.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 6; ++i) pixels.push_back(Rgb(1 + i, 11 + i, 21 + i));
    kt::Owned picture = kt::MakePicture(3, 2, pixels);
    for (int plane = 0; plane < 3; ++plane) {
        kt::Owned block(PlaneFromPicture(Picture(picture), plane));
        ASSERT_TRUE(block) << "plane " << plane;
        std::string expected;
        // Plane 1 should hold 11 to 16: the channels start 10 apart, so a byte from the wrong
        // channel or the wrong pixel gives a different number.
        for (int i = 0; i < 6; ++i) expected.push_back(static_cast<char>(1 + 10 * plane + i));
        expected.append(18, '\0');  // stride 12 × 2 rows; the rest as the host gave it
        EXPECT_EQ(kt::Hex(rbhost::MemoryBlockBytes(block.get())), kt::Hex(expected)) << "plane " << plane;
    }
    kt::Owned one = kt::MakePicture(1, 1, {Rgb(9, 8, 7)});
    // A single pixel still gets a block of 4 bytes, the stride for width 1, with blue, which is
    // plane 2, in the first.
    kt::Owned block(PlaneFromPicture(Picture(one), 2));
    EXPECT_EQ(rbhost::MemoryBlockBytes(block.get()), Bytes({7, 0, 0, 0}));
}

TEST_F(PixelBufferTest, TheTopRowIsTheLastRowInMemory) {
    std::vector<uint32_t> pixels = kt::Fill(3, 3, 0);
    // Pixel lists run from the top, so the first three entries are the top row.
    for (int x = 0; x < 3; ++x) pixels[static_cast<size_t>(x)] = 0xFF0000;
    kt::Owned picture = kt::MakePicture(3, 3, pixels);
    PictureDescription d;
    HGLOBAL dib = PictureToDIB(Picture(picture), 24, &d);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 3);
    BITMAPINFOHEADER h = kt::DIBHeader(dib);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 3);
    std::vector<uint8_t> rows = kt::DIBRows(dib);
    // The two black rows below come first in memory, 2 × 12 bytes. The red row follows as blue,
    // green, red triples with 3 bytes of padding.
    std::vector<uint8_t> expected(24, 0);
    for (int b : {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0, 0, 0}) expected.push_back(static_cast<uint8_t>(b));
    EXPECT_EQ(rows, expected);
    kt::Owned red(PlaneFromDIB(dib, 3, 3, 0));
    // The plane turns the order round again: the row that is last in the DIB supplies the first
    // three bytes.
    EXPECT_EQ(rbhost::MemoryBlockBytes(red.get()).substr(0, 9), Bytes({255, 255, 255, 0, 0, 0, 0, 0, 0}));
    GlobalFree(dib);
}

TEST_F(PixelBufferTest, TheDescriptionStaysLockedWhileTheHostDraws) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0x123456));
    // Making the picture may call the host too. Clearing the log here makes entry 1 below the
    // drawing, between the lock and the unlock.
    rbhost::ClearCallLog();
    HGLOBAL dib = PictureToDIB(Picture(picture), 24, nullptr);
    ASSERT_NE(dib, nullptr);
    GlobalFree(dib);
    const std::vector<rbhost::Call> &log = rbhost::CallLog();
    ASSERT_EQ(rbhost::ServicesCalled(),
              (std::vector<std::string>{"lockPictureDescription", "drawPicturePrimitive", "unlockPictureDescription"}));
    EXPECT_EQ(log[1].object, picture.get());
    EXPECT_EQ(log[1].detail, "0,0,2,3 flags 0") << "top, left, bottom, right";
}

TEST_F(PixelBufferTest, APlaneOutsideZeroToTwoOrANilPictureGivesNilWithoutAsking) {
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, 0xFFFFFF));
    rbhost::ClearCallLog();
    // Covers the nearest values on both sides of the range, and far ones: 255, for instance, would
    // turn into -1 if it were narrowed to a signed byte.
    for (int plane : {3, -1, 255, INT32_MIN}) EXPECT_FALSE(kt::Owned(PlaneFromPicture(Picture(picture), plane))) << plane;
    EXPECT_FALSE(kt::Owned(PlaneFromPicture(nullptr, 0)));
    EXPECT_EQ(PictureToDIB(nullptr, 24, nullptr), nullptr);
    EXPECT_TRUE(rbhost::CallLog().empty()) << "the host was called";
}

TEST_F(PixelBufferTest, APictureTheRectangleCannotDescribeGivesNoneWithoutDrawing) {
    // 32767 is the largest coordinate a signed 16-bit number holds, so 32768 is the first size to
    // be refused, in either direction.
    const struct {
        int32_t width, height;
        bool drawn;
    } kCases[] = {{0, 0, false}, {0, 5, false}, {32768, 1, false}, {1, 32768, false}, {32767, 1, true}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        kt::Owned picture = kt::MakePicture(c.width, c.height, {});
        rbhost::ClearCallLog();
        HGLOBAL dib = PictureToDIB(Picture(picture), 24, nullptr);
        EXPECT_EQ(dib != nullptr, c.drawn);
        if (dib) {
            EXPECT_EQ(kt::DIBHeader(dib).biWidth, c.width);
            GlobalFree(dib);
        }
        // The size is only known once the description is locked, so even a refused picture costs a
        // lock, and that lock must be ended. The drawing goes between the two when there is one.
        std::vector<std::string> expected = {"lockPictureDescription", "unlockPictureDescription"};
        if (c.drawn) expected.insert(expected.begin() + 1, "drawPicturePrimitive");
        EXPECT_EQ(rbhost::ServicesCalled(), expected);
    }
}

TEST_F(PixelBufferTest, PlanesMakeADIBWithZeroWhereABufferIsMissing) {
    const std::vector<BYTE> green = {1, 2, 3, 4, 5, 6};  // exactly 3 × 2: a read past it is caught
    HGLOBAL black = DIBFromPlanes(nullptr, nullptr, nullptr, 3, 2);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(kt::DIBRows(black), std::vector<uint8_t>(24, 0));
    HGLOBAL onlyGreen = DIBFromPlanes(nullptr, green.data(), nullptr, 3, 2);
    // Each pixel is blue, green, red, so a green value sits in the middle of its triple. Bytes 4,
    // 5 and 6 of the plane are its second row and therefore come first here.
    std::vector<uint8_t> expected = {0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 0, 0,   // the bottom row first
                                     0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0};  // padding stays 0
    EXPECT_EQ(kt::DIBRows(onlyGreen), expected);
    EXPECT_EQ(kt::DIBHeader(onlyGreen).biBitCount, 24);
    GlobalFree(black);
    GlobalFree(onlyGreen);
    // All three buffers are given, so the size alone can be the reason for a null result.
    for (auto size : {std::pair<int, int>{0, 2}, {3, 0}, {-3, 2}, {3, -2}})
        EXPECT_EQ(DIBFromPlanes(green.data(), green.data(), green.data(), size.first, size.second), nullptr)
            << size.first << " x " << size.second;
}

TEST_F(PixelBufferTest, OnePlaneAsAllThreeGivesItsGreyPicture) {
    // Five pixels take 15 bytes in a DIB row, padded to 16, but 5 consecutive bytes in a plane.
    // Plane 1 is 20, 50, 80, 2, 5, and each value should return in all three channels.
    const std::vector<uint32_t> pixels = {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90), Rgb(1, 2, 3), Rgb(4, 5, 6)};
    HGLOBAL dib = kt::MakeDIB24(5, 1, pixels);
    kt::Owned plane(PlaneFromDIB(dib, 5, 1, 1));
    ASSERT_TRUE(plane);
    // The pointer leads into the block that plane owns, so plane has to outlive the DIBFromPlanes
    // call.
    const BYTE *p = static_cast<const BYTE *>(host::memoryBlockGetPtr(plane.as<REALmemoryBlock>()));
    HGLOBAL grey = DIBFromPlanes(p, p, p, 5, 1);
    // On success the host owns grey, so it is not freed here. PlaneFromDIB only reads, which is
    // why dib still has to be freed below.
    kt::Owned picture(PictureFromDIB(grey));
    ASSERT_TRUE(picture);
    EXPECT_EQ(kt::PicturePixels(picture.get()),
              (std::vector<uint32_t>{Rgb(20, 20, 20), Rgb(50, 50, 50), Rgb(80, 80, 80), Rgb(2, 2, 2), Rgb(5, 5, 5)}));
    GlobalFree(dib);
}

TEST_F(PixelBufferTest, ADIBThatIsNotTheExpected24BitOneGivesNoPlane) {
    HGLOBAL eightBits = NewDIB(3, 2, 8);
    HGLOBAL dib = kt::MakeDIB24(3, 2, kt::Fill(3, 2, 0x123456));
    EXPECT_FALSE(kt::Owned(PlaneFromDIB(eightBits, 3, 2, 0)));
    // Widths 3 and 4 share a stride of 12, so the block is large enough for 4 × 2 as well. The
    // refusal has to come from the width in the header.
    EXPECT_FALSE(kt::Owned(PlaneFromDIB(dib, 4, 2, 0)));
    EXPECT_FALSE(kt::Owned(PlaneFromDIB(dib, 3, 1, 0)));
    EXPECT_FALSE(kt::Owned(PlaneFromDIB(nullptr, 3, 2, 0)));
    rbhost::ClearCallLog();
    EXPECT_FALSE(kt::Owned(PlaneFromDIB(dib, 3, 2, 3)));
    EXPECT_TRUE(rbhost::CallLog().empty()) << "no block asked for a plane that does not exist";
    GlobalFree(eightBits);
    GlobalFree(dib);
}

TEST_F(PixelBufferTest, TheHostTakesTheDIBOverOnlyWithThePicture) {
    rbhost::ClearCallLog();
    EXPECT_EQ(PictureFromDIB(nullptr), nullptr);
    EXPECT_TRUE(rbhost::CallLog().empty());
    HGLOBAL dib = DIBFromPlanes(nullptr, nullptr, nullptr, 2, 2);
    rbhost::FailCall("REALBuildPictureFromDIB", 1);
    EXPECT_EQ(PictureFromDIB(dib), nullptr);
    EXPECT_EQ(rbhost::CallLog().back().detail, "1");
    kt::Owned picture(PictureFromDIB(dib));  // still the caller's: the host may have it now
    EXPECT_EQ(kt::PicturePixels(picture.get()), kt::Fill(2, 2, 0));
}

TEST_F(PixelBufferTest, WhateverFailsAPlaneGivesNilAndEverythingIsReleased) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, Rgb(1, 2, 3)));
    std::vector<kt::FailurePoint> points = kt::FailurePoints();
    // Adds the case in which the block has been made but its address cannot be had, so the block
    // itself must be given back.
    points.push_back(kt::HostServicePoint("memoryBlockGetPtr"));
    void *block = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            block = PlaneFromPicture(Picture(picture), 1);
            rbhost::Release(block);
        },
        [&](const kt::FailurePoint &point, int n) {
            EXPECT_EQ(block, nullptr) << point.name << " " << n;
            EXPECT_EQ(rbhost::PictureLockCount(picture.get()), 0);
        },
        points);
#ifndef _WIN32
    EXPECT_GE(struck, 6);
    // A failed selection is not an allocation, so the sweep does not reach it. The two snapshots
    // must be equal, which shows that everything obtained before the failure was released.
    for (int n : {1}) {
        SCOPED_TRACE("selection " + std::to_string(n) + " fails");  // the section's
        rbhost::Snapshot before = rbhost::TakeSnapshot();
        KaprelFailMemoryGdiCall("SelectObject", n);
        EXPECT_FALSE(kt::Owned(PlaneFromPicture(Picture(picture), 1)));
        KaprelFailMemoryGdiCall("SelectObject", 0);
        rbhost::Snapshot after = rbhost::TakeSnapshot();
        EXPECT_TRUE(after == before) << before.Difference(after);
    }
#else
    EXPECT_EQ(struck, 2) << "the block and its address";
#endif
}

TEST_F(PixelBufferTest, WhateverFailsPlanesGiveNoPicture) {
    const std::vector<BYTE> red = {9, 8, 7, 6};
    void *picture = nullptr;
    HGLOBAL dib = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            dib = DIBFromPlanes(red.data(), nullptr, nullptr, 2, 2);
            picture = PictureFromDIB(dib);
            // The DIB passes to the host only with a picture. When none was built it is still
            // owned here, and without this line the sweep would find it left over.
            if (!picture && dib) GlobalFree(dib);
            rbhost::Release(picture);
        },
        [&](const kt::FailurePoint &point, int) { EXPECT_EQ(picture, nullptr) << point.name; });
    // Guards against an empty sweep: with no failure struck, the check in the callback would have
    // proved nothing.
    EXPECT_GE(struck, 1);
}

#ifndef _WIN32
// On a display of 8 bits per pixel or fewer the picture still reads back at
// 24 bits.
TEST_F(PixelBufferTest, An8BitScreenStillGivesA24BitDIB) {
    kt::ScreenDepth depth(8);
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808000};
    kt::Owned picture = kt::MakePicture(3, 2, pixels);
    HGLOBAL dib = PictureToDIB(Picture(picture), 24, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(kt::DIBHeader(dib).biBitCount, 24);
    EXPECT_EQ(kt::DIBPixels(dib), pixels);
    GlobalFree(dib);
    kt::Owned red(PlaneFromPicture(Picture(picture), 0));
    // Red is 255, 0, 0 in the top row and 255, 0, 128 in the bottom one, 0x80 being 128. Only 3 ×
    // 2 bytes are compared, as the block goes on past them.
    EXPECT_EQ(rbhost::MemoryBlockBytes(red.get()).substr(0, 6), Bytes({255, 0, 0, 255, 0, 128}));
}
#endif

}  // namespace
