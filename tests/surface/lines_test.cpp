// Profiles along a segment, one plane as bytes or all three as a picture
// one pixel high.
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "surface/cores/line_samples.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class LinesTest : public st::SurfaceTest {
protected:
    // Plane 0 is red, 1 green and 2 blue, as the expected values in the tests show. A nil result
    // comes back as an empty handle, which tests as false.
    static kt::Owned Line(const kt::Owned &picture, int32_t plane, const kt::Owned &a, const kt::Owned &b, double scale) {
        return st::ObjectOf(st::kGetLineMemoryBlock, picture.get(), plane, a.as<void *>(), b.as<void *>(), scale);
    }
    static kt::Owned LinePicture(const kt::Owned &picture, const kt::Owned &a, const kt::Owned &b, double scale) {
        return st::ObjectOf(st::kGetLinePicture, picture.get(), a.as<void *>(), b.as<void *>(), scale);
    }
    // Red 0, 90, 200 in a row; green and blue as the colour profile has them.
    static kt::Owned ThreeByOne() { return kt::MakePicture(3, 1, {Rgb(0, 0, 0), Rgb(90, 10, 255), Rgb(200, 20, 255)}); }
};

// Length 2 at Scale 2 gives 4 samples half a pixel apart, at 0, 0.5, 1 and 1.5. Values between
// pixels are mixed linearly and cut down: (90 + 200) / 2 = 145, and blue 255 / 2 = 127. Pt2 itself
// is not sampled, so swapping the ends gives a list that starts at 200, not the first one
// reversed.
TEST_F(LinesTest, SamplesFromPt1TowardsPt2AndStopsShortOfIt) {
    kt::Owned picture = ThreeByOne();
    kt::Owned left = st::Point(0, 0), right = st::Point(2, 0);
    EXPECT_EQ(st::BlockValues(Line(picture, 0, left, right, 2)), (std::vector<int>{0, 45, 90, 145}));
    EXPECT_EQ(st::BlockValues(Line(picture, 0, right, left, 2)), (std::vector<int>{200, 145, 90, 45}));
    EXPECT_EQ(st::BlockValues(Line(picture, 1, left, right, 2)), (std::vector<int>{0, 5, 10, 15}));
    EXPECT_EQ(st::Shape(LinePicture(picture, left, right, 2)),
              st::Shape(4, 1, {Rgb(0, 0, 0), Rgb(45, 5, 127), Rgb(90, 10, 255), Rgb(145, 15, 255)}));
}

// The samples of (0, 0)-(3, 4) lie near (0.6 i, 0.8 i) per unit of 1 / Scale.
TEST_F(LinesTest, TheCountIsScaleTimesLengthRoundedUp) {
    // Red grows by 50 per column and green by 50 per row, so mixing neighbours linearly gives 50
    // times the co-ordinate and each sample shows where it was taken.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(Rgb(50 * x, 50 * y, 0));
    kt::Owned picture = kt::MakePicture(4, 5, pixels);
    kt::Owned from = st::Point(0, 0), to = st::Point(3, 4);
    // The length is 5, so the counts are 5, 2.5 up to 3, 1, and 5.0000005 up to 6. At Scale
    // 1.0000001 the second sample lies at x = 0.6 / 1.0000001, just under 0.6, so red is 29.99…
    // and truncates to 29 where Scale 1 gives 30.
    const struct {
        const char *name;
        double scale;
        std::vector<int> red, green;  // 50 × the co-ordinate, truncated: exact, as the rule gives them
    } kCases[] = {
        {"Scale 1", 1, {0, 30, 60, 90, 120}, {0, 40, 80, 120, 160}},
        {"Scale 0.5", 0.5, {0, 60, 120}, {0, 80, 160}},
        {"Scale 0.2", 0.2, {0}, {0}},
        {"Scale 1.0000001", 1.0000001, {0, 29, 59, 89, 119, 149}, {0, 39, 79, 119, 159, 199}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(kt::SameItems(c.red, st::BlockValues(Line(picture, 0, from, to, c.scale)))) << "red";
        EXPECT_TRUE(kt::SameItems(c.green, st::BlockValues(Line(picture, 1, from, to, c.scale)))) << "green";
    }
}

TEST_F(LinesTest, NoSamplesGiveAnEmptyBlockButNoPicture) {
    kt::Owned picture = ThreeByOne();
    kt::Owned a = st::Point(1, 0), nan = st::Point(kNaN, 0), nanV = st::Point(1, kNaN), b = st::Point(2, 0);
    // The rows hold references to the points above, so those must outlive the table. An infinite
    // Scale with Pt1 = Pt2 belongs here because infinity × 0 is NaN, and it is treated like the
    // other NaN cases.
    const struct {
        const char *name;
        const kt::Owned &from, &to;
        double scale;
    } kCases[] = {
        {"Pt1 = Pt2", a, a, 1}, {"a NaN Scale", a, b, kNaN}, {"a NaN h", nan, b, 1}, {"a NaN v", a, nanV, 1},
        {"Pt1 = Pt2, an infinite Scale", a, a, kInf},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        kt::Owned block = Line(picture, 0, c.from, c.to, c.scale);
        // An empty block is a real object and differs from nil, which stands for a refusal. A
        // picture cannot have zero width, so there the same input gives nil.
        ASSERT_TRUE(block);
        EXPECT_TRUE(st::BlockValues(block).empty());
        rbhost::ClearCallLog();
        EXPECT_FALSE(LinePicture(picture, c.from, c.to, c.scale));
    }
}

TEST_F(LinesTest, EndsOnTheLastPixelAreAcceptedAndJustOutsideRefused) {
    kt::Owned picture = kt::MakePicture(4, 3, kt::Fill(4, 3, Rgb(7, 8, 9)));
    // On 4 × 3 pixels the co-ordinates run from 0 to 3 and 0 to 2, both ends included; 3.001 is
    // already refused although it is less than the width of 4.
    kt::Owned corner = st::Point(3, 2), origin = st::Point(0, 0);
    EXPECT_EQ(st::BlockValues(Line(picture, 2, corner, origin, 1)).size(), 4u) << "length √13, 3.6 rounded up";
    EXPECT_EQ(st::BlockValues(Line(picture, 2, origin, corner, 1)), (std::vector<int>{9, 9, 9, 9}));
    const double kOutside[][2] = {{3.001, 0}, {-0.001, 0}, {0, 2.001}, {0, -0.001}, {kInf, 0}, {0, -kInf}};
    for (const auto &p : kOutside) {
        kt::Owned outside = st::Point(p[0], p[1]);
        rbhost::ClearCallLog();
        EXPECT_FALSE(Line(picture, 0, outside, origin, 1)) << p[0] << ", " << p[1];
        EXPECT_FALSE(Line(picture, 0, origin, outside, 1)) << p[0] << ", " << p[1];
        EXPECT_FALSE(LinePicture(picture, outside, corner, 1)) << p[0] << ", " << p[1];
        // The points are refused before the picture is converted, so a bad end costs no drawing.
        EXPECT_EQ(st::Conversions(), 0);
    }
}

TEST_F(LinesTest, RefusalsGiveNilAtOnceWithoutAllocating) {
    kt::Owned picture = ThreeByOne();
    kt::Owned a = st::Point(0, 0), b = st::Point(2, 0), nil;
    const struct {
        const char *name;
        const kt::Owned &from, &to;
        double scale;
    } kCases[] = {
        {"Scale 0", a, b, 0}, {"Scale -0", a, b, -0.0}, {"Scale -1", a, b, -1}, {"Scale -inf", a, b, -kInf},
        {"an infinite Scale", a, b, kInf}, {"an enormous Scale", a, b, 1e300},
        {"just past 2^31 - 1 samples", a, b, 1073741824.0}, {"a nil Pt1", nil, b, 1}, {"a nil Pt2", a, nil, 1},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        rbhost::ClearCallLog();
        // The limit is generous for a slow machine, yet a loop that stepped through the samples of
        // a huge Scale would run far past it.
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Line(picture, 0, c.from, c.to, c.scale));
        EXPECT_FALSE(LinePicture(picture, c.from, c.to, c.scale));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "it counted";
        // Checks that refusal comes before allocation: the picture may be locked for its size, but
        // no block, picture or drawing may be asked for.
        for (const std::string &service : rbhost::ServicesCalled())
            EXPECT_TRUE(service == "lockPictureDescription" || service == "unlockPictureDescription")
                << service << ": more than the size was asked for";
    }
    rbhost::ClearCallLog();
    EXPECT_FALSE(st::ObjectOf(st::kGetLineMemoryBlock, nullptr, 0, a.as<void *>(), b.as<void *>(), 1.0));
    EXPECT_FALSE(st::ObjectOf(st::kGetLinePicture, nullptr, a.as<void *>(), b.as<void *>(), 1.0));
    // A nil picture must be caught before the first lock, so the log stays empty.
    EXPECT_TRUE(rbhost::CallLog().empty()) << "the host was asked about nil";
}

TEST_F(LinesTest, AScaleSoSmallTheStepIsInfiniteSamplesPt1Itself) {
    kt::Owned picture = ThreeByOne();
    kt::Owned a = st::Point(2, 0), b = st::Point(0, 0);
    // 4.9e-324 is the smallest positive double. Length 2 times it is still above zero, so the
    // count rounds up to 1, while 1 / Scale overflows to infinity. Working out the first sample as
    // 0 × infinity would give NaN, so Pt1's own value, 200, must come out.
    EXPECT_EQ(st::BlockValues(Line(picture, 0, a, b, 4.9e-324)), (std::vector<int>{200}));
    EXPECT_EQ(st::Shape(LinePicture(picture, a, b, 4.9e-324)), st::Shape(1, 1, {Rgb(200, 20, 255)}));
}

TEST_F(LinesTest, APlaneThatCannotBeMadeGivesNilNotAnUnfilledBlock) {
    kt::Owned picture = ThreeByOne();
    kt::Owned a = st::Point(0, 0), b = st::Point(2, 0);
    // Planes run from 0 to 2. Both neighbours of that range must give nil, since a block returned
    // here would hold no samples.
    for (int32_t plane : {3, -1}) EXPECT_FALSE(Line(picture, plane, a, b, 2)) << plane;
}

TEST_F(LinesTest, WhateverFailsGivesNilAndLeavesNothing) {
    kt::Owned picture = ThreeByOne();
    kt::Owned a = st::Point(0, 0), b = st::Point(2, 0);
    const struct {
        const char *name;
        std::function<void *()> call;
        // The least number of failures the sweep must have set off. Without it a sweep that never
        // struck the call would pass.
        int struck;
    } kRows[] = {
        {"GetLineMemoryBlock", [&] { return st::OnPicture<void *>(st::kGetLineMemoryBlock, picture.get(), 1, a.as<void *>(), b.as<void *>(), 2.0); },
         3},
        {"GetLinePicture", [&] { return st::OnPicture<void *>(st::kGetLinePicture, picture.get(), a.as<void *>(), b.as<void *>(), 2.0); },
         3},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_GE(st::SweepExpectingNil(row.call), row.struck);
    }
}

// The set-up on its own: counts no test could sample.
TEST(PlanLine, TheLargestCountsFitAndOneMoreIsRefused) {
    surface::LineSamples line;
    // The segment has length 1, so Scale alone sets the count, and 2147483647 is the largest an
    // int32_t can hold.
    ASSERT_TRUE(surface::PlanLine({2, 1}, {0, 0}, {1, 0}, 2147483647.0, &line));
    EXPECT_EQ(line.count, 2147483647);
    // Half a sample more rounds up to 2^31 and is refused, while 2147483646.5 below rounds up to
    // exactly the largest count and is accepted.
    EXPECT_FALSE(surface::PlanLine({2, 1}, {0, 0}, {1, 0}, 2147483647.5, &line));
    ASSERT_TRUE(surface::PlanLine({2, 1}, {0, 0}, {1, 0}, 2147483646.5, &line));
    EXPECT_EQ(line.count, 2147483647);
    double x, y;
    // The last index is 2147483646, and 2147483646 / 2147483646.5 is just below 1. Even at this
    // count the last sample must not reach Pt2 through rounding.
    surface::LinePosition(line, line.count - 1, &x, &y);
    EXPECT_LT(x, 1.0);
    EXPECT_GE(x, 0.0);
}

}  // namespace
