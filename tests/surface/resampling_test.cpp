// A rectangle resampled at a scale: the counts reached by repeated addition,
// the interpolated pixels, and the refusals.
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

#include "surface/cores/grid.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// Comparisons with NaN are false, so a NaN argument is not stopped by a check for values out of
// range. It has to end in zero or one samples by way of the counting.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 5 × 3, each channel its own pattern.
std::vector<uint32_t> Sample5x3() {
    // The factors keep red and green within a byte without wrapping, and only blue needs the
    // modulus. Pixel (4, 2) has red 160 + 20 = 180, green 200 - 60 - 4 = 136 and blue (212 + 194)
    // % 256 = 150.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) pixels.push_back(Rgb(40 * x + 10 * y, 200 - 30 * y - x, (x * 53 + y * 97) % 256));
    return pixels;
}

// The mean of each channel, rounded down as the expected pixels require: greens of 200 and 199
// give 399 / 2 = 199. The list must not be empty, since its size is the divisor.
uint32_t Mean(std::initializer_list<uint32_t> pixels) {
    int sums[3] = {0, 0, 0};
    for (uint32_t p : pixels)
        for (int k = 0; k < 3; ++k) sums[k] += static_cast<int>(p >> (16 - 8 * k) & 0xFF);
    int n = static_cast<int>(pixels.size());
    return Rgb(sums[0] / n, sums[1] / n, sums[2] / n);
}

class ResamplingTest : public st::SurfaceTest {
protected:
    // Both points are held in locals, so they outlive the call that reads them and are let go when
    // the helper returns.
    static kt::Owned Region(const kt::Owned &picture, double l, double t, double w, double h, double scale) {
        kt::Owned leftTop = st::Point(l, t), size = st::Point(w, h);
        return st::ObjectOf(st::kGetPicture, picture.get(), leftTop.as<void *>(), size.as<void *>(), scale);
    }
    static int32_t Width(const kt::Owned &p) { return rbhost::PictureWidth(p.get()); }
    static int32_t Height(const kt::Owned &p) { return rbhost::PictureHeight(p.get()); }
};

TEST_F(ResamplingTest, ScaleOneCopiesTheRectangle) {
    const std::vector<uint32_t> pixels = Sample5x3();
    kt::Owned picture = kt::MakePicture(5, 3, pixels);
    std::vector<uint32_t> expected;
    // Interpolation reads the pixel to the right and the one below, so a rectangle may reach w - 1
    // and h - 1 at most: 4 x 2 on a picture of 5 x 3.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) expected.push_back(pixels[static_cast<size_t>(5 * y + x)]);
    EXPECT_EQ(st::Shape(Region(picture, 0, 0, 4, 2, 1)), st::Shape(4, 2, expected)) << "the largest rectangle";
    EXPECT_EQ(st::Shape(Region(picture, 1, 1, 3, 1, 1)),
              st::Shape(3, 1, {pixels[6], pixels[7], pixels[8]}));
}

TEST_F(ResamplingTest, ScaleTwoInterpolatesBetweenThePixels) {
    const std::vector<uint32_t> p = Sample5x3();
    auto at = [&](int x, int y) { return p[static_cast<size_t>(5 * y + x)]; };
    kt::Owned picture = kt::MakePicture(5, 3, p);
    std::vector<uint32_t> expected;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            // At Scale 2 the samples are half a pixel apart: an even index falls on a pixel, an
            // odd one midway to the next. The last sample, i = 7 and j = 3, gives x = 3 and y = 1,
            // so its neighbours are column 4 and row 2, the picture's last.
            int x = i / 2, y = j / 2;
            if (i % 2 == 0 && j % 2 == 0) expected.push_back(at(x, y));
            else if (j % 2 == 0) expected.push_back(Mean({at(x, y), at(x + 1, y)}));
            else if (i % 2 == 0) expected.push_back(Mean({at(x, y), at(x, y + 1)}));
            else expected.push_back(Mean({at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)}));
        }
    EXPECT_EQ(st::Shape(Region(picture, 0, 0, 4, 2, 2)), st::Shape(8, 4, expected));
    // At Scale 0.5 the step is 2 pixels: columns at 0 and 2 lie below the width of 4, and only row
    // 0 lies below the height of 2.
    EXPECT_EQ(st::Shape(Region(picture, 0, 0, 4, 2, 0.5)), st::Shape(2, 1, {at(0, 0), at(2, 0)}));
}

TEST_F(ResamplingTest, ColumnsAreCountedByRepeatedAddition) {
    kt::Owned picture = kt::MakePicture(6, 2, kt::Fill(6, 2, Rgb(1, 2, 3)));
    // A sample is counted while its position, reached by adding 1 / Scale each time, is below the
    // far edge. Ten additions of 0.1 give 0.9999999999999999, still below 1, so a width of 1 at
    // Scale 10 has 11 columns, not 10. Multiplying width by scale would miss the extra one.
    const struct {
        double width, scale;
        int32_t columns;
    } kCases[] = {{1, 10, 11}, {2, 3, 7}, {4, 3, 12}, {3, 3, 9}, {4, 1, 4}, {4, 0.5, 2}, {5, 1, 5}};
    for (const auto &c : kCases) {
        // A height of 0.01 is less than one step at each of these scales, so there is exactly one
        // row.
        kt::Owned result = Region(picture, 0, 0, c.width, 0.01, c.scale);
        ASSERT_TRUE(result) << c.width << " at " << c.scale;
        EXPECT_EQ(Width(result), c.columns) << c.width << " at " << c.scale;
        EXPECT_EQ(Height(result), 1);
        EXPECT_EQ(kt::PicturePixels(result.get()), kt::Fill(c.columns, 1, Rgb(1, 2, 3)));
    }
    kt::Owned tall = Region(picture, 0, 0, 0.01, 1, 10);
    EXPECT_EQ(Height(tall), 11) << "rows likewise";
}

TEST_F(ResamplingTest, ANaNScaleGivesTheOneSampleAtTheCorner) {
    kt::Owned picture = kt::MakePicture(2, 2, {Rgb(0, 0, 0), Rgb(100, 0, 0), Rgb(200, 0, 0), Rgb(255, 0, 0)});
    // The first sample is at the corner. Adding a NaN step makes the position NaN, which is not
    // below the edge, so counting stops at one. The pixel is (0 + 100 + 200 + 255) / 4 = 138.75,
    // cut to 138.
    EXPECT_EQ(st::Shape(Region(picture, 0.5, 0.5, 0.5, 0.5, kNaN)), st::Shape(1, 1, {Rgb(138, 0, 0)}));
    EXPECT_FALSE(Region(picture, 0.5, 0.5, 0, 0.5, kNaN)) << "no columns";
}

TEST_F(ResamplingTest, EmptyOrOutsideRectanglesGiveNil) {
    kt::Owned picture = kt::MakePicture(5, 3, Sample5x3());
    // In a picture one pixel wide w - 1 is 0, so only a width of 0 fits, and that holds no column.
    // The low picture is the same for rows.
    kt::Owned narrow = kt::MakePicture(1, 3, kt::Fill(1, 3, 0xFFFFFF)), low = kt::MakePicture(5, 1, kt::Fill(5, 1, 0xFFFFFF));
    const struct {
        const char *name;
        const kt::Owned &picture;
        double l, t, w, h, scale;
        bool counted;  // the counts are 0 only once counted, and then there is nothing to draw
    } kCases[] = {
        {"L = w - 1, W = 0", picture, 4, 0, 0, 2, 1, true},
        {"H = 0", picture, 0, 0, 4, 0, 1, true},
        {"a picture 1 pixel wide", narrow, 0, 0, 0, 2, 1, true},
        {"a picture 1 pixel high", low, 0, 0, 2, 0, 1, true},
        {"a NaN left edge", picture, kNaN, 0, 1, 1, 1, true},
        {"a NaN height", picture, 0, 0, 1, kNaN, 1, true},
        {"L + W past w - 1", picture, 0, 0, 4.001, 2, 1, false},
        {"T + H past h - 1", picture, 0, 1, 1, 1.001, 1, false},
        {"L below 0", picture, -0.001, 0, 1, 1, 1, false},
        {"T below 0", picture, 0, -0.001, 1, 1, 1, false},
        {"L past w - 1", picture, 4.001, 0, 0, 0, 1, false},
        {"a negative width", picture, 2, 0, -1, 1, 1, false},
        {"a negative height", picture, 0, 2, 1, -1, 1, false},
        {"an infinite width", picture, 0, 0, kInf, 1, 1, false},
        {"Scale 0", picture, 0, 0, 1, 1, 0, false},
        {"Scale -1", picture, 0, 0, 1, 1, -1, false},
    };
    for (const auto &c : kCases) {
        rbhost::ClearCallLog();
        EXPECT_FALSE(Region(c.picture, c.l, c.t, c.w, c.h, c.scale)) << c.name;
        // Both kinds must return before any pixels are read. The counted flag only labels the
        // message.
        EXPECT_EQ(st::Conversions(), 0) << c.name << (c.counted ? " (counted)" : "");
    }
}

TEST_F(ResamplingTest, CountsThatCouldNotFinishOrFitGiveNilAtOnce) {
    kt::Owned picture = kt::MakePicture(5, 3, Sample5x3());
    // The limit of 2^30 is 1,073,741,824. Columns: 4 × 3e8 = 1.2e9. Rows: 2 × 6e8 = 1.2e9.
    // Product: 80,000 × 40,000 = 3.2e9, though each count fits alone. In the last case the count
    // would be only about 1e8, but adding 1e-17 to 3 leaves 3, so a counting loop would not end.
    const struct {
        const char *name;
        double l, t, w, h, scale;
    } kCases[] = {
        {"an infinite Scale", 0, 0, 4, 2, kInf},
        {"an enormous Scale", 0, 0, 4, 2, 1e300},
        {"columns past 2^30", 0, 0, 4, 0.1, 3e8},
        {"rows past 2^30", 0, 0, 0.1, 2, 6e8},
        {"a product past 2^30", 0, 0, 4, 2, 20000},
        {"a step that no longer advances", 3, 0, 1e-9, 0, 1e17},
    };
    for (const auto &c : kCases) {
        rbhost::ClearCallLog();
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Region(picture, c.l, c.t, c.w, c.h, c.scale)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name << ": it counted";
        EXPECT_EQ(rbhost::ServicesCalled(), (std::vector<std::string>{"lockPictureDescription", "unlockPictureDescription"}))
            << c.name << ": nothing but the size";
    }
}

// The host builds no picture beyond 8192 x 8192 pixels, for a library as for
// a program: a result one column and row larger is nil, the DIB handed back.
TEST_F(ResamplingTest, AResultBeyondTheHostsPictureLimitIsNil) {
    // This pins the host's own limit first, so that the nil below can be put down to it.
    void *largest = rbhost::NewPicture(8192, 8192);
    ASSERT_NE(largest, nullptr);
    rbhost::Release(largest);
    EXPECT_EQ(rbhost::NewPicture(8193, 8192), nullptr);

    kt::Owned picture = kt::MakePicture(5, 3, Sample5x3());
    rbhost::ClearCallLog();
    // Steps of 1/8192 are exact, and 1.0001 × 8192 is about 8192.8, so samples 0 to 8192 make 8193
    // each way. That is some 67 million pixels, well under 2^30, so the library's own limit does
    // not refuse it.
    EXPECT_FALSE(Region(picture, 0, 0, 1.0001, 1.0001, 8192));
    std::vector<std::string> called = rbhost::ServicesCalled();
    EXPECT_NE(std::find(called.begin(), called.end(), "REALBuildPictureFromDIB"), called.end())
        << "the library asked for the picture";
}

TEST_F(ResamplingTest, NilGivesNilWithoutReadingOrAsking) {
    kt::Owned picture = kt::MakePicture(5, 3, Sample5x3());
    kt::Owned point = st::Point(1, 1);
    void *p = point.as<void *>(), *nil = nullptr;
    // The log is cleared after the picture and the point are made, so whatever it holds comes from
    // the three calls.
    rbhost::ClearCallLog();
    EXPECT_FALSE(st::ObjectOf(st::kGetPicture, picture.get(), nil, p, 1.0));
    EXPECT_FALSE(st::ObjectOf(st::kGetPicture, picture.get(), p, nil, 1.0));
    EXPECT_FALSE(st::ObjectOf(st::kGetPicture, nullptr, p, p, 1.0));
    EXPECT_TRUE(rbhost::CallLog().empty());
}

TEST_F(ResamplingTest, WhateverFailsGivesNilAndLeavesNothing) {
    kt::Owned picture = kt::MakePicture(3, 3, kt::Fill(3, 3, Rgb(5, 6, 7)));
    // The arguments are valid: 0.5 + 1 stays within w - 1 = 2, and the result would be 2 x 2. A
    // nil therefore comes from a failure and not from a refusal. The points are made outside the
    // lambda, so the sweep repeats only the routine's call.
    kt::Owned leftTop = st::Point(0.5, 0.5), size = st::Point(1, 1);
    EXPECT_GE(st::SweepExpectingNil([&] {
                  return st::OnPicture<void *>(st::kGetPicture, picture.get(), leftTop.as<void *>(), size.as<void *>(), 2.0);
              }),
              4);
}

// The grid on its own: counts and fills no picture could show.
TEST(ResamplingGrid, TheFillWritesExactlyTheCountedSamples) {
    surface::Grid grid;
    ASSERT_TRUE(surface::PlanGrid({2, 2}, {0, 0}, {1, 1}, 10, &grid));
    EXPECT_EQ(grid.columns, 11);
    EXPECT_EQ(grid.rows, 11);
    const std::vector<uint8_t> plane = {0, 100, 200, 255};  // exactly 2 × 2
    std::vector<uint8_t> red(121, 0xAA), green(121, 0xAA), blue(121, 0xAA);  // exactly the count
    const surface::PlaneView view = surface::RasterView(plane.data(), 2, 2);
    const surface::PlaneView planes[3] = {view, view, view};
    // Each channel is a separate plane here, 11 bytes from row to row and 1 from sample to sample.
    const surface::ChannelOut channels[3] = {{red.data(), 11, 1}, {green.data(), 11, 1}, {blue.data(), 11, 1}};
    surface::GridRows rows = surface::FirstGridRows(grid);
    surface::FillGrid(grid, {2, 2}, planes, channels, &rows);
    // FillGrid keeps its progress in rows. The views cover the whole picture, so one call reaches
    // the last row.
    EXPECT_EQ(rows.next, grid.rows);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[5], 50) << "x = 0.5";
    EXPECT_EQ(red[10], 99) << "x = 0.9999999999999999, a hair short of 100";
    // The last sample is a hair short of the bottom right pixel in both directions, so its value
    // is just under 255 and is cut to 254.
    EXPECT_EQ(red[120], 254);
    EXPECT_EQ(green, red);
}

TEST(ResamplingGrid, AStepBelowTheSpacingOfTheDoublesIsRefused) {
    surface::Grid grid;
    // Between 16384 and 32768 doubles are 2^-38 apart, about 3.6e-12. A step of 1e-17 is lost in
    // 30000, while the 1e-10 below is about 27 spacings. The height of 0 is no reason for refusal:
    // the plan below succeeds with it too.
    EXPECT_FALSE(surface::PlanGrid({32767, 2}, {30000, 0}, {1e-9, 0}, 1e17, &grid));
    ASSERT_TRUE(surface::PlanGrid({32767, 2}, {30000, 0}, {1e-9, 0}, 1e10, &grid)) << "27 spacings apart";
    EXPECT_GE(grid.columns, 10);
    EXPECT_LE(grid.columns, 11) << "each step rounds to whole spacings";
}

}  // namespace
