// How the routines read a picture and make what they return: the plane
// block's layout, the description held while the host draws, the sizes a
// drawing cannot describe, the 24 bits read back on any screen, and what
// becomes of a DIB the host makes no picture of.
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

class ReadsTest : public st::SurfaceTest {};

kt::Owned PlaneOf(const void *picture, int32_t plane) { return st::ObjectOf(st::kGetPlaneMemoryBlock, picture, plane); }

TEST_F(ReadsTest, APlaneFillsTheFirstWidthTimesHeightBytesOfAStrideByHeightBlock) {
    // 3 × 2; red 1 to 6, green 11 to 16, blue 21 to 26, row by row from the top.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 6; ++i) pixels.push_back(Rgb(1 + i, 11 + i, 21 + i));
    kt::Owned picture = kt::MakePicture(3, 2, pixels);
    for (int plane = 0; plane < 3; ++plane) {
        kt::Owned block = PlaneOf(picture.get(), plane);
        ASSERT_TRUE(block) << "plane " << plane;
        std::string expected;
        for (int i = 0; i < 6; ++i) expected.push_back(static_cast<char>(1 + 10 * plane + i));
        expected.append(18, '\0');  // stride 12 × 2 rows; the rest as the host gave it
        EXPECT_EQ(kt::Hex(rbhost::MemoryBlockBytes(block.get())), kt::Hex(expected)) << "plane " << plane;
    }
    kt::Owned one = kt::MakePicture(1, 1, {Rgb(9, 8, 7)});
    EXPECT_EQ(rbhost::MemoryBlockBytes(PlaneOf(one.get(), 2).get()), kt::Bytes({7, 0, 0, 0}));
}

TEST_F(ReadsTest, TheDescriptionStaysLockedWhileTheHostDraws) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0x123456));
    rbhost::ClearCallLog();
    EXPECT_TRUE(PlaneOf(picture.get(), 0));
    std::vector<std::string> services = rbhost::ServicesCalled();
    ASSERT_FALSE(services.empty());
    EXPECT_EQ(services.front(), "lockPictureDescription");
    EXPECT_EQ(services.back(), "unlockPictureDescription");
    int locks = 0, draws = 0;
    for (const std::string &s : services) {
        locks += s == "lockPictureDescription";
        draws += s == "drawPicturePrimitive";
    }
    EXPECT_EQ(locks, 1) << "the description is locked once per call";
    EXPECT_EQ(draws, 1);
}

TEST_F(ReadsTest, APlaneOutsideZeroToTwoOrANilPictureGivesNilWithoutAsking) {
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, 0xFFFFFF));
    rbhost::ClearCallLog();
    for (int plane : {3, -1, 255, INT32_MIN}) EXPECT_FALSE(PlaneOf(picture.get(), plane)) << plane;
    EXPECT_FALSE(PlaneOf(nullptr, 0));
    EXPECT_TRUE(rbhost::CallLog().empty()) << "the host was called";
}

TEST_F(ReadsTest, APictureTheRectangleCannotDescribeGivesNilWithoutDrawing) {
    const struct {
        int32_t width, height;
        bool drawn;
    } kCases[] = {{0, 0, false}, {0, 5, false}, {32768, 1, false}, {1, 32768, false}, {32767, 1, true}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        kt::Owned picture = kt::MakePicture(c.width, c.height, {});
        rbhost::ClearCallLog();
        kt::Owned copy = st::ObjectOf(st::kChangeRGBtoBGR, picture.get());
        EXPECT_EQ(static_cast<bool>(copy), c.drawn);
        if (copy) {
            EXPECT_EQ(rbhost::PictureWidth(copy.get()), c.width);
        }
        EXPECT_EQ(st::Conversions(), c.drawn ? 1 : 0);
    }
}

TEST_F(ReadsTest, OnePlaneAsAllThreeGivesItsGreyPicture) {
    kt::Owned picture =
        kt::MakePicture(5, 1, {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90), Rgb(1, 2, 3), Rgb(4, 5, 6)});
    kt::Owned plane = PlaneOf(picture.get(), 1);
    ASSERT_TRUE(plane);
    void *p = plane.as<void *>();
    kt::Owned grey = st::GlobalObject(st::kMergePlaneMemoryBlock, 5, 1, p, p, p);
    EXPECT_EQ(st::Shape(grey),
              st::Shape(5, 1, {Rgb(20, 20, 20), Rgb(50, 50, 50), Rgb(80, 80, 80), Rgb(2, 2, 2), Rgb(5, 5, 5)}));
}

// A DIB the host makes no picture of is freed, and nothing is left.
TEST_F(ReadsTest, TheHostTakesTheDIBOverOnlyWithThePicture) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0x123456));
    void *nil = nullptr;
    rbhost::FailCall("REALBuildPictureFromDIB", 1);
    EXPECT_FALSE(st::GlobalObject(st::kMergePlaneMemoryBlock, 2, 2, nil, nil, nil));
    rbhost::FailCall("REALBuildPictureFromDIB", 1);
    EXPECT_FALSE(st::ObjectOf(st::kChangeRGBtoBGR, picture.get()));
    EXPECT_EQ(st::Shape(st::GlobalObject(st::kMergePlaneMemoryBlock, 2, 2, nil, nil, nil)),
              st::Shape(2, 2, kt::Fill(2, 2, 0)));
}

// On a display of 8 bits per pixel or fewer the picture still reads back at
// 24 bits, in the screen's colours.
TEST_F(ReadsTest, An8BitScreenStillReadsTwentyFourBits) {
    kt::ScreenDepth depth(8);
    const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808000};
    kt::Owned picture = kt::MakePicture(3, 2, pixels);
    EXPECT_EQ(st::Shape(st::ObjectOf(st::kChangeRGBOrder, picture.get(), 0, 1, 2)), st::Shape(3, 2, pixels));
    EXPECT_EQ(rbhost::MemoryBlockBytes(PlaneOf(picture.get(), 0).get()).substr(0, 6), kt::Bytes({255, 0, 0, 255, 0, 128}));
}

}  // namespace
