// Pictures taller than a band of rows: each picture read is drawn once per
// band at the band's offset, several in step, one passed twice once; a line
// draws in each band only the columns its samples there read; below 16 bits
// the whole picture is drawn once. A call holds one band per picture read
// and its result, and a failure in any band gives the call's failure and
// leaves nothing.
#include <functional>

#include "surface/cores/bands.h"
#include "tests/support/strides.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// Rows of 12,285 bytes padded to 12,288: bands of the library's rule, 2^20 /
// 12,288 = 85 rows, so 171 rows are two whole bands and one row.
constexpr int32_t kWidth = 4095, kHeight = 171, kBandRows = surface::BandRows(kWidth);
static_assert(kHeight == 2 * kBandRows + 1, "two whole bands and one row");
using kt::Stride;
constexpr int64_t kBand = Stride(kWidth, 24) * kBandRows;
constexpr int64_t kResult = 40 + Stride(kWidth, 24) * kHeight;

std::vector<uint32_t> Pattern(int seed) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            pixels.push_back(Rgb((x + seed) % 256, (y * 3 + seed) % 256, (x ^ y) % 256));
    return pixels;
}

// Where a picture was drawn: its corner, minus the band's.
struct Drawing {
    const void *picture;
    int top, left;
    bool operator==(const Drawing &other) const {
        return picture == other.picture && top == other.top && left == other.left;
    }
};
std::ostream &operator<<(std::ostream &out, const Drawing &d) {
    return out << d.picture << " at " << d.top << "," << d.left;
}

std::vector<Drawing> Drawings() {
    std::vector<Drawing> drawings;
    for (const rbhost::Call &call : rbhost::CallLog()) {
        if (call.service != "drawPicturePrimitive") continue;
        int top = 0, left = 0;
        std::sscanf(call.detail.c_str(), "%d,%d", &top, &left);
        drawings.push_back({call.object, top, left});
    }
    return drawings;
}

class BandsTest : public st::SurfaceTest {
protected:
    void SetUp() override {
        st::SurfaceTest::SetUp();
        p_ = rbhost::NewPicture(kWidth, kHeight, Pattern(1));
        q_ = rbhost::NewPicture(kWidth, kHeight, Pattern(2));
    }
    void TearDown() override {
        for (void *picture : {p_, q_}) rbhost::Release(picture);
        st::SurfaceTest::TearDown();
    }
    void *p_ = nullptr, *q_ = nullptr;
};

struct Call {
    const char *name;
    std::function<void *()> call;  // what it gives, which the caller releases
};

template <typename... A>
std::function<void *()> On(const char *declaration, void *picture, A... args) {
    return [=] { return st::OnPicture<void *>(declaration, picture, args...); };
}
template <typename... A>
std::function<void *()> Global(const char *declaration, A... args) {
    return [=] { return kt::CallGlobal<void *>(declaration, args...); };
}

// The drawings of pictures walked in step over bands at these tops.
std::vector<Drawing> InStep(std::initializer_list<const void *> pictures, std::initializer_list<int> tops) {
    std::vector<Drawing> drawings;
    for (int top : tops)
        for (const void *p : pictures) drawings.push_back({p, -top, 0});
    return drawings;
}

TEST_F(BandsTest, EachPictureIsDrawnOncePerBandInStepAndTheWholeOnceBelowSixteenBits) {
    kt::Owned corner = st::Point(0, 0), extent = st::Point(kWidth - 1, kHeight - 1);
    void *P = p_, *Q = q_, *c = corner.as<void *>(), *e = extent.as<void *>();
    const std::initializer_list<int> bands = {0, kBandRows, 2 * kBandRows};
    // The grid's samples read across band edges: its bands overlap by a row.
    const std::initializer_list<int> overlapping = {0, kBandRows - 1, 2 * kBandRows - 2};
    const struct {
        Call call;
        std::vector<Drawing> drawn;
    } kCases[] = {
        {{"a plane", On(st::kGetPlaneMemoryBlock, P, 1)}, InStep({P}, bands)},
        {{"a grey plane", On(st::kGetPlanePicture, P, 2, 1)}, InStep({P}, bands)},
        {{"a channel order", On(st::kChangeRGBOrder, P, 2, 0, 1)}, InStep({P}, bands)},
        {{"three planes of two pictures", Global(st::kMergePlanePicture, P, Q, P)}, InStep({P, Q}, bands)},
        {{"a distribution", On(st::kGetIntensityDistribution, P, 0, Q)}, InStep({P, Q}, bands)},
        {{"the picture as its own area", On(st::kGetIntensityDistribution, P, 0, P)}, InStep({P}, bands)},
        {{"a blend", On(st::kDrawPictureOpacity, P, Q, 0.5)}, InStep({P, Q}, bands)},
        {{"a blend through the receiver", On(st::kDrawPictureMaskOpacity, P, Q, P, 0.5)}, InStep({P, Q}, bands)},
        {{"the whole picture resampled", On(st::kGetPicture, P, c, e, 1.0)}, InStep({P}, overlapping)},
    };
    for (int depth : {32, 16, 8}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        kt::ScreenDepth screen(depth);
        for (const auto &c : kCases) {
            SCOPED_TRACE(c.call.name);
            rbhost::ClearCallLog();
            void *result = c.call.call();
            EXPECT_NE(result, nullptr);
            rbhost::Release(result);
            if (depth == 8) {
                std::vector<Drawing> once;
                for (const Drawing &d : c.drawn)
                    if (d.top == 0) once.push_back(d);
                EXPECT_EQ(Drawings(), once) << "the whole of each picture once";
            } else {
                EXPECT_EQ(Drawings(), c.drawn);
            }
        }
    }
}

// Across the bands the pixels are those of the picture, and a blend's
// those of its rows.
TEST_F(BandsTest, TheBandsGiveThePicturesPixels) {
    const std::vector<uint32_t> p = Pattern(1), q = Pattern(2);
    kt::Owned copy = st::ObjectOf(st::kChangeRGBOrder, p_, 0, 1, 2);
    EXPECT_TRUE(kt::SameItems(p, rbhost::PicturePixels(copy.get())));
    kt::Owned source = st::ObjectOf(st::kDrawPictureOpacity, p_, q_, 1.0);
    EXPECT_TRUE(kt::SameItems(q, rbhost::PicturePixels(source.get())));
    kt::Owned block = st::ObjectOf(st::kGetPlaneMemoryBlock, p_, 0);
    std::vector<int> values = st::BlockValues(block), red;
    for (uint32_t pixel : p) red.push_back(static_cast<int>(pixel >> 16));
    values.resize(red.size());
    EXPECT_TRUE(kt::SameItems(red, values));
}

// A line from corner to corner crosses the bands; in each it draws only the
// columns its samples there read, about 24 for each row.
TEST_F(BandsTest, ALineDrawsInEachBandOnlyTheColumnsItsSamplesRead) {
    kt::Owned a = st::Point(0, 0), b = st::Point(kWidth - 1, kHeight - 1);
    const double across = static_cast<double>(kWidth - 1) / (kHeight - 1);
    for (bool up : {false, true}) {
        SCOPED_TRACE(up ? "up" : "down");
        void *from = (up ? b : a).as<void *>(), *to = (up ? a : b).as<void *>();
#ifndef _WIN32
        int64_t before = KaprelBitmapBytes();
        KaprelResetPeakBytes();
#endif
        rbhost::ClearCallLog();
        kt::Owned line = st::ObjectOf(st::kGetLinePicture, p_, from, to, 1.0);
        ASSERT_TRUE(line);
        std::vector<Drawing> drawn = Drawings();
        ASSERT_EQ(drawn.size(), 3u);
        for (size_t k = 0; k < drawn.size(); ++k) {
            int top = static_cast<int>(k) * (kBandRows - 1);
            EXPECT_EQ(drawn[k].top, -top) << k;
            // The band's first column is that of the samples at its first row.
            EXPECT_LE(-drawn[k].left, static_cast<int>(top * across) + 1) << k;
            EXPECT_GE(-drawn[k].left, static_cast<int>((top - 1) * across) - 1) << k;
        }
#ifndef _WIN32
        EXPECT_LE(KaprelPeakBitmapBytes() - before, (kWidth / 2 + 64) * 3 * kBandRows) << "about half a band's width";
#endif
    }
}

#ifndef _WIN32
// A call holds one band of each picture it reads and its result, as the
// platform counts global memory and bitmaps; at 16 bits each band has its
// bitmap of the screen's format as well.
TEST_F(BandsTest, ACallHoldsOneBandPerPictureReadAndItsResult) {
    kt::Owned corner = st::Point(0, 0), extent = st::Point(kWidth - 1, kHeight - 1);
    void *P = p_, *Q = q_, *c = corner.as<void *>(), *e = extent.as<void *>();
    const struct {
        Call call;
        int bands;
        bool result;
    } kCases[] = {
        {{"a plane's block", On(st::kGetPlaneMemoryBlock, P, 0)}, 1, false},
        {{"a plane's picture", On(st::kGetPlanePicture, P, 1, 1)}, 1, true},
        {{"a channel order", On(st::kChangeRGBOrder, P, 2, 0, 1)}, 1, true},
        {{"one picture merged", Global(st::kMergePlanePicture, P, P, P)}, 1, true},
        {{"two pictures merged", Global(st::kMergePlanePicture, P, Q, P)}, 2, true},
        {{"a distribution", On(st::kGetIntensityDistribution, P, 0, Q)}, 2, false},
        {{"a blend", On(st::kDrawPictureOpacity, P, Q, 0.5)}, 2, true},
        {{"a blend through itself", On(st::kDrawPictureMaskOpacity, P, P, P, 0.5)}, 1, true},
        {{"the whole picture resampled", On(st::kGetPicture, P, c, e, 1.0)}, 1, true},
    };
    for (int depth : {32, 16}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        kt::ScreenDepth screen(depth);
        int64_t band = kBand + (depth == 16 ? Stride(kWidth, 16) * kBandRows : 0);
        for (const auto &k : kCases) {
            int64_t before = KaprelGlobalBytes() + KaprelBitmapBytes();
            KaprelResetPeakBytes();
            rbhost::Release(k.call.call());
            EXPECT_LE(KaprelPeakBytes() - before, k.bands * band + (k.result ? kResult : 0)) << k.call.name;
        }
    }
}
#endif

// Every step of every band can fail: the first, a middle and the last. The
// call then gives nil, with nothing left behind; a merge loses the channel
// of the picture that failed, and only that.
TEST_F(BandsTest, WhateverStepOfAnyBandFailsTheCallGivesItsFailureAndNothingIsLeft) {
    kt::Owned a = st::Point(0, 0), b = st::Point(kWidth - 1, kHeight - 1);
    void *P = p_, *Q = q_;
    const Call kCalls[] = {
        {"a channel order", On(st::kChangeRGBtoBGR, P)},
        {"a plane", On(st::kGetPlaneMemoryBlock, P, 2)},
        {"a blend", On(st::kDrawPictureOpacity, P, Q, 0.5)},
        {"a distribution", On(st::kGetIntensityDistribution, P, 1, Q)},
        {"a line", On(st::kGetLinePicture, P, a.as<void *>(), b.as<void *>(), 1.0)},
    };
    const struct {
        int depth;
        std::vector<std::pair<const char *, int>> perBand;  // steps taken once per band and picture
    } kDepths[] = {{32, {{"PatBlt", 1}, {"GdiFlush", 1}}}, {16, {{"PatBlt", 1}, {"GetDIBits", 1}, {"SelectObject", 2}}}};
    for (const auto &d : kDepths) {
        SCOPED_TRACE(std::to_string(d.depth) + " bits");
        kt::ScreenDepth screen(d.depth);
        for (const Call &c : kCalls) {
            SCOPED_TRACE(c.name);
            EXPECT_GE(st::SweepExpectingNil(c.call), 3);
            for (const auto &step : d.perBand) {
                void *result = nullptr;
                int struck = kt::SweepAllocationFailures(
                    [&] { rbhost::Release(result = c.call()); },
                    [&](const kt::FailurePoint &point, int n) { EXPECT_EQ(result, nullptr) << point.name << " " << n; },
                    {kt::Win32Point(step.first)});
                int pictures = std::string(c.name) == "a blend" || std::string(c.name) == "a distribution" ? 2 : 1;
                EXPECT_EQ(struck, 3 * pictures * step.second) << step.first << ": each band of each picture";
            }
        }

        // P for red, Q for green, drawn in turn band by band; what each
        // alone gives, in the screen's colours.
        void *nil = nullptr;
        const std::vector<uint32_t> withoutRed =
            rbhost::PicturePixels(st::GlobalObject(st::kMergePlanePicture, nil, Q, nil).get());
        const std::vector<uint32_t> withoutGreen =
            rbhost::PicturePixels(st::GlobalObject(st::kMergePlanePicture, P, nil, nil).get());
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE("PatBlt " + std::to_string(n) + " fails");
            rbhost::Snapshot before = rbhost::TakeSnapshot();
            KaprelFailMemoryGdiCall("PatBlt", n);
            void *merged = kt::CallGlobal<void *>(st::kMergePlanePicture, P, Q, nil);
            KaprelFailMemoryGdiCall("PatBlt", 0);
            ASSERT_NE(merged, nullptr);
            EXPECT_TRUE(kt::SameItems(n % 2 ? withoutRed : withoutGreen, rbhost::PicturePixels(merged)));
            rbhost::Release(merged);
            kt::ExpectNothingLeftSince(before);
        }
    }
}

}  // namespace
