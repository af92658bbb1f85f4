// Colour planes and channel order: one plane as a block or a picture, red
// and blue exchanged, channels rearranged.
#include <functional>

#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// Plain ints from 0 to 255, so that a row of the table can state its mapping as a simple
// rearrangement.
struct Channels {
    int r, g, b;
};

// The reverse of Rgb: 0x0A141E becomes (10, 20, 30). The shifts bind tighter than the masks, so no
// further brackets are needed.
Channels Of(uint32_t c) { return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)}; }

// 5 × 3, so that every row of its DIB is padded; the (10, 20, 30) pixel first.
std::vector<uint32_t> Sample5x3() {
    std::vector<uint32_t> pixels = {Rgb(10, 20, 30)};
    // All values stay in range up to the last pixel, which is (238, 73, 99). Green falls by 13
    // each time, so no two of these pixels are alike and a misplaced one is noticed.
    for (int i = 1; i < 15; ++i) pixels.push_back(Rgb(17 * i % 256, 255 - 13 * i, 7 * i + 1));
    return pixels;
}

class PlanesTest : public st::SurfaceTest {};

TEST_F(PlanesTest, APlaneBlockHoldsThePlaneTopRowFirstInAStrideByHeightBlock) {
    kt::Owned picture = kt::MakePicture(3, 2, {Rgb(1, 9, 0), Rgb(2, 9, 0), Rgb(3, 9, 0), Rgb(4, 9, 0), Rgb(5, 9, 0), Rgb(6, 9, 0)});
    kt::Owned block = st::ObjectOf(st::kGetPlaneMemoryBlock, picture.get(), 0);
    std::vector<int> values = st::BlockValues(block);
    // Two rows at a stride of 12 make 24 bytes, although the plane itself fills only the first 6.
    ASSERT_EQ(values.size(), 24u);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    kt::Owned green = st::ObjectOf(st::kGetPlaneMemoryBlock, picture.get(), 1);
    EXPECT_EQ(st::BlockValues(green)[5], 9);
}

// Every method of this group on the same picture, as what it does to one pixel.
TEST_F(PlanesTest, EachMethodMapsEveryPixelAsItsTableRowSays) {
    const std::vector<uint32_t> pixels = Sample5x3();
    kt::Owned picture = kt::MakePicture(5, 3, pixels);
    const void *p = picture.get();
    // Each argument of ChangeRGBOrder names the source channel for red, green and blue in turn,
    // and 3 stands for zero: (1, 2, 0) turns (10, 20, 30) into (20, 30, 10). The flag of
    // GetPlanePicture chooses between grey and the channel's own colour by its low byte, so &h100
    // counts as False and &h201 as True.
    const struct {
        const char *name;
        std::function<kt::Owned()> call;
        std::function<Channels(Channels)> map;
        Channels first;  // what becomes of (10, 20, 30)
    } kRows[] = {
        {"GetPlanePicture(1, False)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 1, 0); },
         [](Channels c) { return Channels{0, c.g, 0}; }, {0, 20, 0}},
        {"GetPlanePicture(1, True)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 1, 1); },
         [](Channels c) { return Channels{c.g, c.g, c.g}; }, {20, 20, 20}},
        {"GetPlanePicture(0, False)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 0, 0); },
         [](Channels c) { return Channels{c.r, 0, 0}; }, {10, 0, 0}},
        {"GetPlanePicture(2, &h100): only the low byte counts", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 2, 0x100); },
         [](Channels c) { return Channels{0, 0, c.b}; }, {0, 0, 30}},
        {"GetPlanePicture(2, &h201)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 2, 0x201); },
         [](Channels c) { return Channels{c.b, c.b, c.b}; }, {30, 30, 30}},
        {"ChangeRGBtoBGR", [&] { return st::ObjectOf(st::kChangeRGBtoBGR, p); },
         [](Channels c) { return Channels{c.b, c.g, c.r}; }, {30, 20, 10}},
        {"ChangeRGBOrder(1, 2, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 1, 2, 0); },
         [](Channels c) { return Channels{c.g, c.b, c.r}; }, {20, 30, 10}},
        {"ChangeRGBOrder(0, 0, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 0, 0, 0); },
         [](Channels c) { return Channels{c.r, c.r, c.r}; }, {10, 10, 10}},
        {"ChangeRGBOrder(3, 1, 3)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 3, 1, 3); },
         [](Channels c) { return Channels{0, c.g, 0}; }, {0, 20, 0}},
        {"ChangeRGBOrder(2, 1, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 2, 1, 0); },
         [](Channels c) { return Channels{c.b, c.g, c.r}; }, {30, 20, 10}},
        {"ChangeRGBOrder(0, 1, 2)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 0, 1, 2); },
         [](Channels c) { return c; }, {10, 20, 30}},
        {"ChangeRGBOrder(1, 0, 2)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 1, 0, 2); },
         [](Channels c) { return Channels{c.g, c.r, c.b}; }, {20, 10, 30}},
        {"ChangeRGBOrder(3, 3, 3)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 3, 3, 3); },
         [](Channels) { return Channels{0, 0, 0}; }, {0, 0, 0}},
        {"ChangeRGBOrder(2, 2, 1)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 2, 2, 1); },
         [](Channels c) { return Channels{c.b, c.b, c.g}; }, {30, 30, 20}},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        kt::Owned result = row.call();
        ASSERT_TRUE(result);
        std::vector<uint32_t> expected;
        // The mapping gives the expected value of every pixel, so an error confined to the row
        // ends or the padding shows as well.
        for (uint32_t c : pixels) {
            Channels m = row.map(Of(c));
            expected.push_back(Rgb(m.r, m.g, m.b));
        }
        EXPECT_EQ(st::Shape(result), st::Shape(5, 3, expected));
        // A check on the table itself: a wrong map could agree with a wrong method, but this value
        // is written out as a constant. Pixel 0 is the (10, 20, 30) one.
        EXPECT_EQ(kt::PicturePixels(result.get()).at(0), Rgb(row.first.r, row.first.g, row.first.b)) << "worked out by hand";
    }
    // Compared after all the rows have run on the same picture, so each method has to build a new
    // picture and not alter its source.
    EXPECT_EQ(kt::PicturePixels(p), pixels) << "the receiver changed";
}

TEST_F(PlanesTest, ExchangingRedAndBlueTwiceGivesThePictureBack) {
    kt::Owned picture = kt::MakePicture(5, 3, Sample5x3());
    kt::Owned once = st::ObjectOf(st::kChangeRGBtoBGR, picture.get());
    kt::Owned twice = st::ObjectOf(st::kChangeRGBtoBGR, once.get());
    // Exchanging two channels is its own inverse, so the second pass must restore the size and
    // every pixel.
    EXPECT_EQ(st::Shape(twice), st::Shape(picture));
}

TEST_F(PlanesTest, BadArgumentsGiveNilWithoutAskingTheHost) {
    kt::Owned picture = kt::MakePicture(2, 2, kt::Fill(2, 2, Rgb(10, 20, 30)));
    const void *p = picture.get();
    // Each row has a single thing wrong. Channel numbers reach 3 in ChangeRGBOrder, where 3 is the
    // zero channel, so 4 is the first bad one, while for a plane 3 is already too large. The nil
    // rows carry valid arguments, so only the missing picture can cause the refusal.
    const struct {
        const char *name;
        std::function<kt::Owned()> call;
    } kRows[] = {
        {"ChangeRGBOrder(4, 0, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 4, 0, 0); }},
        {"ChangeRGBOrder(0, -1, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 0, -1, 0); }},
        {"ChangeRGBOrder(0, 0, 4)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, 0, 0, 4); }},
        {"ChangeRGBOrder(INT32_MIN, 0, 0)", [&] { return st::ObjectOf(st::kChangeRGBOrder, p, INT32_MIN, 0, 0); }},
        {"GetPlanePicture(3, False)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, 3, 0); }},
        {"GetPlanePicture(-1, True)", [&] { return st::ObjectOf(st::kGetPlanePicture, p, -1, 1); }},
        {"GetPlaneMemoryBlock(-1)", [&] { return st::ObjectOf(st::kGetPlaneMemoryBlock, p, -1); }},
        {"GetPlaneMemoryBlock(3)", [&] { return st::ObjectOf(st::kGetPlaneMemoryBlock, p, 3); }},
        {"nil.GetPlaneMemoryBlock(0)", [&] { return st::ObjectOf(st::kGetPlaneMemoryBlock, nullptr, 0); }},
        {"nil.GetPlanePicture(0, True)", [&] { return st::ObjectOf(st::kGetPlanePicture, nullptr, 0, 1); }},
        {"nil.ChangeRGBtoBGR", [&] { return st::ObjectOf(st::kChangeRGBtoBGR, nullptr); }},
        {"nil.ChangeRGBOrder(0, 1, 2)", [&] { return st::ObjectOf(st::kChangeRGBOrder, nullptr, 0, 1, 2); }},
    };
    for (const auto &row : kRows) {
        // Cleared for each row, so that a call to the host is charged to the method that made it.
        rbhost::ClearCallLog();
        EXPECT_FALSE(row.call()) << row.name;
        EXPECT_TRUE(rbhost::CallLog().empty()) << row.name << ": the host was asked";
    }
}

// Every allocation of each method failing in turn: nil, and nothing left.
TEST_F(PlanesTest, WhateverFailsGivesNilAndLeavesNothing) {
    // Made outside the sweeps, so only allocations of the methods themselves are struck, and the
    // same picture serves all four.
    kt::Owned picture = kt::MakePicture(3, 2, kt::Fill(3, 2, Rgb(10, 20, 30)));
    const void *p = picture.get();
    // These calls return the raw pointer, not a kt::Owned as in the tables above, so the result
    // goes to SweepExpectingNil without being released here.
    const struct {
        const char *name;
        std::function<void *()> call;
    } kRows[] = {
        {"GetPlaneMemoryBlock", [&] { return st::OnPicture<void *>(st::kGetPlaneMemoryBlock, p, 2); }},
        {"GetPlanePicture", [&] { return st::OnPicture<void *>(st::kGetPlanePicture, p, 1, 1); }},
        {"ChangeRGBtoBGR", [&] { return st::OnPicture<void *>(st::kChangeRGBtoBGR, p); }},
        {"ChangeRGBOrder", [&] { return st::OnPicture<void *>(st::kChangeRGBOrder, p, 2, 0, 1); }},
    };
    for (const auto &row : kRows) {
        SCOPED_TRACE(row.name);
        // At least one failure must really have been struck, or a method that allocated nothing
        // would pass without having been tested.
        EXPECT_GE(st::SweepExpectingNil(row.call), 1);
        // A method that gave up between locking and unlocking the description would leave a count
        // above 0 here.
        EXPECT_EQ(rbhost::PictureLockCount(p), 0);
    }
}

}  // namespace
