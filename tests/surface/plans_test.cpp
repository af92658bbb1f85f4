// What the picture routines plan before they read: the band rule and a
// box's bands, the bands a line is read in, and the source of each channel
// of a merge. Pure functions, from tables.
#include <gtest/gtest.h>

#include <vector>

#include "surface/cores/bands.h"
#include "surface/cores/line_samples.h"
#include "surface/cores/merge_plan.h"

namespace {

using surface::Box;
using surface::PictureSize;

std::string Text(Box b) {
    return "(" + std::to_string(b.left) + ", " + std::to_string(b.top) + ") " + std::to_string(b.width) + " x " +
           std::to_string(b.height);
}
bool Same(Box a, Box b) { return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height; }

TEST(BandRule, RowsAreTheRowsOf24BitsThatFitOneMegabyteAndAtLeastFour) {
    const struct {
        int32_t width, rows;
    } kCases[] = {
        {0, 1 << 20},        // no bytes a row: the rule's own limit
        {1, 262144},         // rows of 4 bytes: a picture of one column is one band
        {4095, 85},          // 12,285 bytes padded to 12,288
        {3001, 116},         // 9,003 padded to 9,004
        {16382, 21},         // 49,146 padded to 49,148
        {32767, 10},         // the widest picture
        {349525, 4},         // rows of 1 MB: 1, so the fewest
        {1000000, 4},
    };
    for (const auto &c : kCases) EXPECT_EQ(surface::BandRows(c.width), c.rows) << "width " << c.width;
}

TEST(BandRule, BandsRunFromTheBoxTopEachOverlappingThePreviousAndTheLastEndsAtTheBottom) {
    const struct {
        const char *name;
        Box box;
        int32_t overlap;
        std::vector<Box> bands;  // empty: refused
    } kCases[] = {
        {"two bands and a row", {0, 0, 4095, 171}, 0, {{0, 0, 4095, 85}, {0, 85, 4095, 85}, {0, 170, 4095, 1}}},
        {"overlapping by a row", {0, 0, 4095, 171}, 1, {{0, 0, 4095, 85}, {0, 84, 4095, 85}, {0, 168, 4095, 3}}},
        {"a box within the picture", {7, 5, 32767, 25}, 1, {{7, 5, 32767, 10}, {7, 14, 32767, 10}, {7, 23, 32767, 7}}},
        {"lower than a band", {3, 2, 32767, 10}, 1, {{3, 2, 32767, 10}}},
        {"one row", {0, 0, 32767, 1}, 1, {{0, 0, 32767, 1}}},
        {"bands that would not advance", {0, 0, 32767, 40}, 10, {}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        surface::BoxBands steps;
        bool planned = surface::PlanBands(c.box, c.overlap, &steps);
        EXPECT_EQ(planned, !c.bands.empty());
        if (!planned) continue;
        std::vector<Box> bands;
        Box band = surface::FirstBand(steps);
        do bands.push_back(band);
        while (surface::NextBand(steps, &band) && bands.size() <= c.bands.size());
        ASSERT_EQ(bands.size(), c.bands.size());
        for (size_t i = 0; i < bands.size(); ++i)
            EXPECT_TRUE(Same(bands[i], c.bands[i])) << i << ": " << Text(bands[i]) << ", not " << Text(c.bands[i]);
    }
}

// Lines on a picture of the widest rows, given as their samples: sample i
// at (i × stepX + x, i × stepY + y), far apart across so that the box is
// wide and its bands short.
TEST(LineBands, EachBandHoldsTheSamplesItEndsOnOrBelowAndReachesOnlyTheirColumns) {
    struct Planned {
        Box box;
        int32_t first, count;
    };
    const struct {
        const char *name;
        surface::LineSamples line;
        int32_t widest, rows;
        std::vector<Planned> bands;
    } kCases[] = {
        // A box 31,745 wide: bands of 11 rows, one shared between two.
        {"down at whole rows", {0, 0, 1024, 1, 32}, 10241, 11,
         {{{0, 0, 10241, 11}, 0, 11}, {{11264, 10, 9217, 11}, 11, 10}, {{21504, 20, 9217, 11}, 21, 10},
          {{31744, 30, 1, 2}, 31, 1}}},
        // Row order from the bottom end: the first band holds the last samples.
        {"up at whole rows", {0, 31, 1024, -1, 32}, 10241, 11,
         {{{21504, 0, 10241, 11}, 0, 11}, {{11264, 10, 9217, 11}, 11, 10}, {{1024, 20, 9217, 11}, 21, 10},
          {{0, 30, 1, 2}, 31, 1}}},
        // A sample at 10.5 reads rows 10 and 11: the second band holds it.
        {"down at half rows", {0, 0, 1024, 0.5, 32}, 20481, 11,
         {{{0, 0, 20481, 11}, 0, 21}, {{21504, 10, 10241, 7}, 21, 11}}},
        // The band between the two samples holds neither and is not drawn.
        {"a band without samples", {0, 0, 32000, 20, 2}, 1, 10, {{{0, 0, 1, 10}, 0, 1}, {{32000, 18, 1, 3}, 1, 1}}},
        {"one band", {5, 3, 2, 0.25, 8}, 15, 3, {{{5, 3, 15, 3}, 0, 8}}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        static surface::LineBands bands;  // large: off the stack
        surface::PlanLineBands(c.line, PictureSize{32767, 40}, &bands);
        EXPECT_EQ(bands.widest, c.widest);
        EXPECT_EQ(bands.rows, c.rows);
        ASSERT_EQ(bands.count, static_cast<int32_t>(c.bands.size()));
        for (int32_t i = 0; i < bands.count; ++i) {
            const surface::LineBand &got = bands.bands[i];
            const Planned &want = c.bands[static_cast<size_t>(i)];
            EXPECT_TRUE(Same(got.box, want.box)) << i << ": " << Text(got.box) << ", not " << Text(want.box);
            EXPECT_EQ(got.first, want.first) << i;
            EXPECT_EQ(got.count, want.count) << i;
        }
    }
}

// The most bands a line can have: its box the tallest and as wide as the
// widest picture, so each band but the last of the fewest rows, and a
// sample in every band.
TEST(LineBands, TheTallestWidestLineFitsThePlan) {
    static surface::LineBands bands;
    surface::LineSamples line{0, 0, 32766.0 / 32766, 1, 32767};  // (i, i) down the diagonal of 32767 x 32767
    surface::PlanLineBands(line, PictureSize{32767, 32767}, &bands);
    EXPECT_EQ(bands.rows, 10);
    EXPECT_EQ(bands.count, surface::kMostLineBands) << "every band holds samples";
    int32_t samples = 0;
    for (int32_t i = 0; i < bands.count; ++i) samples += bands.bands[i].count;
    EXPECT_EQ(samples, line.count);
}

TEST(MergePlan, EachChannelIsWalkedTakenAsARasterOrZero) {
    using surface::ChannelSource;
    constexpr ChannelSource W = ChannelSource::kWalked, R = ChannelSource::kRaster, Z = ChannelSource::kZero;
    struct Raster {
        int channel;
        std::vector<int32_t> planes;
    };
    const PictureSize kSize{50, 20};
    const struct {
        const char *name;
        surface::MergeInput inputs[3];
        ChannelSource sources[3];
        std::vector<Raster> rasters;
    } kCases[] = {
        {"three of the size", {{0, true, kSize}, {1, true, kSize}, {2, true, kSize}}, {W, W, W}, {}},
        {"one picture for all three", {{0, true, kSize}, {0, true, kSize}, {0, true, kSize}}, {W, W, W}, {}},
        {"nil and unreadable", {{0, true, kSize}, {-1, false, {}}, {1, false, {0, 0}}}, {W, Z, Z}, {}},
        {"taller is walked, lower is not", {{0, true, kSize}, {1, true, {50, 21}}, {2, true, {50, 19}}}, {W, W, R},
         {{2, {2}}}},
        {"another width", {{0, true, kSize}, {1, true, {49, 20}}, {2, true, {51, 40}}}, {W, R, R}, {{1, {1}}, {2, {2}}}},
        {"one raster read once for two channels", {{0, true, {10, 10}}, {1, true, kSize}, {0, true, {10, 10}}},
         {R, W, R}, {{0, {0, 2}}}},
        {"rasters in the order of their first channel", {{0, true, {9, 9}}, {1, true, {8, 8}}, {1, true, {8, 8}}},
         {R, R, R}, {{0, {0}}, {1, {1, 2}}}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        surface::MergePlan plan;
        ASSERT_TRUE(surface::PlanMerge(kSize, c.inputs, &plan));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<int>(plan.source[k]), static_cast<int>(c.sources[k])) << "channel " << k;
        ASSERT_EQ(plan.rasterReads, static_cast<int>(c.rasters.size()));
        for (int r = 0; r < plan.rasterReads; ++r) {
            const surface::RasterRead &got = plan.rasters[r];
            EXPECT_EQ(got.channel, c.rasters[static_cast<size_t>(r)].channel) << r;
            EXPECT_EQ(std::vector<int32_t>(got.planes, got.planes + got.count), c.rasters[static_cast<size_t>(r)].planes)
                << r;
        }
    }
}

TEST(MergePlan, NothingIsMadeAtASizeWithoutPixels) {
    const surface::MergeInput inputs[3] = {{0, false, {0, 0}}, {1, true, {5, 5}}, {-1, false, {}}};
    for (PictureSize size : {PictureSize{0, 0}, PictureSize{5, 0}, PictureSize{0, 5}}) {
        surface::MergePlan plan;
        EXPECT_FALSE(surface::PlanMerge(size, inputs, &plan)) << size.width << " x " << size.height;
    }
}

}  // namespace
