// Histograms of one plane within the area an Area picture marks with 0.
#include <functional>

#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// The tests share three steps: Distribution makes the call, Counters turns the returned block into
// 256 numbers, and Expected builds the same shape from a short list, so two vectors can be
// compared whole.
class DistributionTest : public st::SurfaceTest {
protected:
    // The area is a raw pointer, not an Owned, so that a test can pass nullptr for a nil Area.
    static kt::Owned Distribution(const kt::Owned &picture, int32_t plane, const void *area) {
        return st::ObjectOf(st::kGetIntensityDistribution, picture.get(), plane, const_cast<void *>(area));
    }
    // The 256 counters of a result, read little-endian.
    static std::vector<uint32_t> Counters(const kt::Owned &block) {
        std::vector<int> bytes = st::BlockValues(block);
        // 256 counters of 4 bytes make 1024. A non-fatal check is needed here, because a fatal one
        // cannot be used in a function that returns a value.
        EXPECT_EQ(bytes.size(), 1024u);
        std::vector<uint32_t> counters(256, 0);
        // The second bound stops at the end of a short block, leaving its remaining counters 0.
        // Bytes 2, 0, 0, 0 give 2, and 0, 1, 0, 0 give 256.
        for (size_t v = 0; v < 256 && 4 * v + 3 < bytes.size(); ++v)
            for (size_t byte = 0; byte < 4; ++byte) counters[v] |= static_cast<uint32_t>(bytes[4 * v + byte]) << (8 * byte);
        return counters;
    }
    // Values left out are expected to be 0. Each first number is used as an index unchecked, so it
    // must lie in 0 to 255; a repeated one replaces the earlier count.
    static std::vector<uint32_t> Expected(std::initializer_list<std::pair<int, uint32_t>> counts) {
        std::vector<uint32_t> counters(256, 0);
        for (const auto &c : counts) counters[static_cast<size_t>(c.first)] = c.second;
        return counters;
    }
};

TEST_F(DistributionTest, CountsThePlaneWhereTheAreaIsZero) {
    // Only the first plane varies. Counting another plane would put all four pixels under value 1.
    kt::Owned picture = kt::MakePicture(2, 2, {Rgb(10, 1, 1), Rgb(10, 1, 1), Rgb(20, 1, 1), Rgb(255, 1, 1)});
    kt::Owned black = kt::MakePicture(2, 2, kt::Fill(2, 2, 0));
    kt::Owned all = Distribution(picture, 0, black.get());
    ASSERT_TRUE(all);
    EXPECT_EQ(Counters(all), Expected({{10, 2}, {20, 1}, {255, 1}}));
    std::vector<int> bytes = st::BlockValues(all);
    // The counter of value 10 starts at byte 4 × 10 = 40. Checking it raw pins the byte order
    // without relying on Counters.
    EXPECT_EQ(std::vector<int>(bytes.begin() + 40, bytes.begin() + 44), (std::vector<int>{2, 0, 0, 0}));

    // The second pixel is excluded, so the count of value 10 drops from 2 to 1.
    kt::Owned topRightWhite = kt::MakePicture(2, 2, {0, 0xFFFFFF, 0, 0});
    EXPECT_EQ(Counters(Distribution(picture, 0, topRightWhite.get())), Expected({{10, 1}, {20, 1}, {255, 1}}));
    // A value of 1 already excludes a pixel. The result is still a full block, with every counter
    // 0.
    kt::Owned grey = kt::MakePicture(2, 2, kt::Fill(2, 2, 0x010101));
    EXPECT_EQ(Counters(Distribution(picture, 0, grey.get())), Expected({}));
}

TEST_F(DistributionTest, OnlyTheAreasSamePlaneSelects) {
    kt::Owned picture = kt::MakePicture(2, 1, {Rgb(5, 6, 7), Rgb(8, 9, 10)});
    // Cyan is 0 in plane 0 and 255 in plane 1, so the same area selects both pixels for one plane
    // and none for the other.
    kt::Owned cyan = kt::MakePicture(2, 1, kt::Fill(2, 1, Rgb(0, 255, 255)));
    EXPECT_EQ(Counters(Distribution(picture, 0, cyan.get())), Expected({{5, 1}, {8, 1}}));
    EXPECT_EQ(Counters(Distribution(picture, 1, cyan.get())), Expected({}));
    kt::Owned yellow = kt::MakePicture(2, 1, kt::Fill(2, 1, Rgb(255, 255, 0)));
    EXPECT_EQ(Counters(Distribution(picture, 2, yellow.get())), Expected({{7, 1}, {10, 1}}));
}

TEST_F(DistributionTest, ABlackAreaCountsEveryPixelOnce) {
    // 7 × 5: not a multiple of four pixels, with long runs of one value.
    std::vector<uint32_t> pixels;
    // The first 20 pixels share 77, a run that crosses two row ends; from i = 20 the values vary,
    // starting at 740 % 256 = 228.
    for (int i = 0; i < 35; ++i) pixels.push_back(Rgb(0, i < 20 ? 77 : (i * 37) % 256, 0));
    kt::Owned picture = kt::MakePicture(7, 5, pixels);
    kt::Owned black = kt::MakePicture(7, 5, kt::Fill(7, 5, 0));
    std::vector<uint32_t> expected(256, 0);
    for (uint32_t c : pixels) ++expected[c >> 8 & 0xFF];
    EXPECT_TRUE(kt::SameItems(expected, Counters(Distribution(picture, 1, black.get()))));
}

TEST_F(DistributionTest, BadArgumentsGiveNilWithoutConverting) {
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, 0));
    kt::Owned wider = kt::MakePicture(4, 2, kt::Fill(4, 2, 0)), higher = kt::MakePicture(3, 3, kt::Fill(3, 3, 0));
    kt::Owned same = kt::MakePicture(3, 2, kt::Fill(3, 2, 0));
    // The calls are stored and run later, so the log can be cleared just before each. The nil
    // receiver bypasses Distribution, which takes its receiver from an Owned.
    const struct {
        const char *name;
        std::function<kt::Owned()> call;
    } kRows[] = {
        {"an Area one pixel wider", [&] { return Distribution(picture, 0, wider.get()); }},
        {"an Area one pixel higher", [&] { return Distribution(picture, 0, higher.get()); }},
        {"Plane 3", [&] { return Distribution(picture, 3, same.get()); }},
        {"Plane -1", [&] { return Distribution(picture, -1, same.get()); }},
        {"a nil Area", [&] { return Distribution(picture, 0, nullptr); }},
        {"a nil receiver", [&] { return st::ObjectOf(st::kGetIntensityDistribution, nullptr, 0, same.as<void *>()); }},
    };
    for (const auto &row : kRows) {
        rbhost::ClearCallLog();
        EXPECT_FALSE(row.call()) << row.name;
        EXPECT_EQ(st::Conversions(), 0) << row.name;
        // A refusal must come before the result's block is requested, not after making and
        // releasing one.
        for (const std::string &service : rbhost::ServicesCalled()) EXPECT_NE(service, "newMemoryBlock") << row.name;
    }
}

TEST_F(DistributionTest, WhateverFailsGivesNilNotAnUncountedBlock) {
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, Rgb(3, 3, 3)));
    kt::Owned area = kt::MakePicture(2, 2, kt::Fill(2, 2, 0));
    EXPECT_GE(st::SweepExpectingNil([&] {
                  return st::OnPicture<void *>(st::kGetIntensityDistribution, picture.get(), 0, area.as<void *>());
              }),
              3);
    // Both are 0 × 0, so a difference in size cannot be what gives nil.
    kt::Owned empty = kt::MakePicture(0, 0, {}), emptyArea = kt::MakePicture(0, 0, {});
    EXPECT_FALSE(Distribution(empty, 0, emptyArea.get())) << "a picture without pixels makes no plane";
}

}  // namespace
