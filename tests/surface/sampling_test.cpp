// The sampling rule on plane buffers of its own, and kpl_GetPixel on pictures.
#include <cmath>
#include <limits>

#include "surface/cores/sampler.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// NaN makes every ordered comparison false, so a bounds test that only looks for x < 0 or x >=
// width would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The 2 × 2 picture: red 0, 100 in the top row, 200, 255 below.
const std::vector<uint8_t> kRed2x2 = {0, 100, 200, 255};

// Each expected value is the sum of the four neighbours times their area weights, cut down to a
// whole number. At (0.25, 0) that is 0.75 * 0 + 0.25 * 100 = 25, and at (0.5, 0.5) every weight is
// 0.25, so 555 / 4 = 138.75 gives 138.
TEST(BilinearSample, WeighsTheFourNeighboursAndTruncates) {
    const struct {
        double x, y;
        int expected;
    } kCases[] = {
        {0.5, 0.5, 138},   // 138.75
        {1.0, 0.5, 177},   // 177.5; column 2 does not exist
        {0.25, 0, 25},
        {0, 0, 0}, {1, 0, 100}, {0, 1, 200}, {1, 1, 255},
        {0.5, 1.0, 227},   // 227.5; row 2 does not exist
    };
    for (const auto &c : kCases)
        EXPECT_EQ(surface::BilinearSample(kRed2x2.data(), 2, 2, c.x, c.y), c.expected) << "(" << c.x << ", " << c.y << ")";
}

// The four weights for (0.01, 0.01), 0.9801, 0.0099, 0.0099 and 0.0001, are not exact in binary,
// and their sum times 255 lands just below 255. Truncation then gives 254. At (0, 0) a single
// weight is exactly 1 and nothing is lost.
TEST(BilinearSample, WeightsJustUnderOneTruncateTo254) {
    const std::vector<uint8_t> white(4, 255);
    EXPECT_EQ(surface::BilinearSample(white.data(), 2, 2, 0.01, 0.01), 254);
    EXPECT_EQ(surface::BilinearSample(white.data(), 2, 2, 0, 0), 255);
}

// The buffers are exactly w × h bytes, so AddressSanitizer sees any read past them.
TEST(BilinearSample, NeverReadsOutsideThePlane) {
    const std::vector<uint8_t> row = {10, 20, 30};
    EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, 2.0, 0.0), 30);
    // Halfway between columns 1 and 2: (20 + 30) / 2 = 25. There is no row 1, yet it carries
    // weight 0 here and takes nothing away.
    EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, 1.5, 0.0), 25);
    // The plane rule accepts x up to but not including the width, so 2.5 is still sampled: half of
    // 30 plus half of nothing is 15.
    EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, 2.5, 0.0), 15) << "the missing column counts as 0";
    EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, 0.0, 0.5), 5) << "the missing row counts as 0";
    // 3.0 equals the width and is the first position that counts as outside. 1e300 fits no integer
    // type, and converting it to one is undefined, so the range has to be settled on the double.
    for (double x : {kNaN, -1.0, -kInf, 3.0, 1e300, kInf})
        EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, x, 0.0), 0) << x;
    for (double y : {kNaN, -1.0, 1.0, 1e300})
        EXPECT_EQ(surface::BilinearSample(row.data(), 3, 1, 0.0, y), 0) << y;
}

class GetPixelTest : public st::SurfaceTest {
protected:
    // The double parameters matter: OnPicture deduces its argument types, so integer coordinates
    // from a loop become doubles here before they reach the call.
    uint32_t At(const kt::Owned &picture, double x, double y) {
        return st::OnPicture<uint32_t>(st::kGetPixel, picture.get(), x, y);
    }
};

TEST_F(GetPixelTest, SamplesEachPlaneBetweenPixels) {
    kt::Owned picture = kt::MakePicture(2, 2, {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(200, 0, 0), Rgb(255, 0, 0)});
    const struct {
        double x, y;
        int red;
    } kCases[] = {{0.5, 0.5, 138}, {1.0, 0.5, 177}, {0.25, 0, 25}, {0, 0, 0}, {1, 0, 100}, {0, 1, 200}, {1, 1, 255}};
    for (const auto &c : kCases) EXPECT_EQ(At(picture, c.x, c.y), Rgb(c.red, 0, 0)) << "(" << c.x << ", " << c.y << ")";

    // A 3 × 3 picture gives (1.01, 1.01) all four neighbours, so 254 comes from the truncated
    // weights and not from a missing row or column.
    kt::Owned white = kt::MakePicture(3, 3, kt::Fill(3, 3, 0xFFFFFF));
    EXPECT_EQ(At(white, 1.01, 1.01), Rgb(254, 254, 254));
}

TEST_F(GetPixelTest, AnIntegralPositionIsThatPixelInEveryChannel) {
    // 3 × 2, the stride padded: every channel distinct.
    const std::vector<uint32_t> pixels = {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90),
                                          Rgb(1, 2, 3),    Rgb(4, 5, 6),    Rgb(250, 251, 252)};
    kt::Owned picture = kt::MakePicture(3, 2, pixels);
    // Pixels run row by row from the top, so (1, 1) is index 3 * 1 + 1 = 4, which is Rgb(4, 5, 6).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(At(picture, x, y), pixels[static_cast<size_t>(3 * y + x)]) << x << ", " << y;
    // Between (40, 50, 60) and (70, 80, 90) the halves are whole numbers, (55, 65, 75), so
    // truncation plays no part.
    EXPECT_EQ(At(picture, 1.5, 0), Rgb(55, 65, 75));
}

TEST_F(GetPixelTest, OutsideThePictureOrNotANumberIsBlackWithoutDrawing) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0xFFFFFF));
    // The picture's bounds are tighter than the plane rule's: the last valid position is (2, 1),
    // and 0.001 beyond it is already black. White pixels make a sample taken by mistake show up as
    // non-zero.
    const struct {
        double x, y;
    } kOutside[] = {{-0.001, 0}, {2.001, 0}, {0, -0.001}, {0, 1.001}, {kNaN, 0}, {0, kNaN},
                    {kInf, 0},   {-kInf, 0}, {0, kInf},   {1e300, 1}, {-1e300, 1}};
    for (const auto &c : kOutside) {
        rbhost::ClearCallLog();
        EXPECT_EQ(At(picture, c.x, c.y), 0u) << "(" << c.x << ", " << c.y << ")";
        // The whole list is compared, so this demands one lock, one unlock and no drawing between
        // them.
        EXPECT_EQ(rbhost::ServicesCalled(), (std::vector<std::string>{"lockPictureDescription", "unlockPictureDescription"}));
    }
    kt::Owned empty = kt::MakePicture(0, 4, {});
    EXPECT_EQ(At(empty, 0, 0), 0u);
    rbhost::ClearCallLog();
    // The coordinates are written as 0.0 because this call bypasses At, and a plain 0 would be
    // deduced as int.
    EXPECT_EQ(st::OnPicture<uint32_t>(st::kGetPixel, nullptr, 0.0, 0.0), 0u);
    EXPECT_TRUE(rbhost::CallLog().empty()) << "the host was asked about nil";
}

TEST_F(GetPixelTest, DrawsThePictureOnceAndMakesNoBlock) {
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, Rgb(1, 2, 3)));
    rbhost::ClearCallLog();
    EXPECT_EQ(At(picture, 0.5, 0.5), Rgb(1, 2, 3));
    // Three channels with four neighbours each still have to come from a single drawing of the
    // picture.
    EXPECT_EQ(st::Conversions(), 1);
    for (const std::string &s : rbhost::ServicesCalled()) {
        EXPECT_NE(s, "newMemoryBlock");
        EXPECT_NE(s, "REALUnlockObject");
    }
}

TEST_F(GetPixelTest, AChannelWhosePlaneCannotBeMadeIsZero) {
    // The picture is one colour and the weights at (0.5, 0.25) are exact in binary, so an intact
    // channel returns unchanged. All three channels are non-zero, which lets a lost one be told
    // from a whole one.
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, Rgb(11, 22, 33)));
    uint32_t colour = 0;
    int struck = kt::SweepAllocationFailures(
        [&] { colour = At(picture, 0.5, 0.25); },
        [&](const kt::FailurePoint &point, int n) {
            for (int shift : {16, 8, 0}) {
                // Shifts bind tighter than the mask, so shift 16 picks out 11, shift 8 picks out
                // 22 and shift 0 picks out 33.
                uint32_t channel = colour >> shift & 0xFF, whole = Rgb(11, 22, 33) >> shift & 0xFF;
                EXPECT_TRUE(channel == whole || channel == 0) << point.name << " " << n << ": " << std::hex << colour;
            }
            EXPECT_NE(colour, Rgb(11, 22, 33)) << point.name << " " << n << ": no channel lost";
        });
    EXPECT_GE(struck, 3) << "the platform's steps; no host object is made";
}

}  // namespace
