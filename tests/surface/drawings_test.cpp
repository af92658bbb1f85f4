// What each routine asks the host to draw, for pictures that fit one band of
// rows: every picture once per call, the point, line and region routines
// only the box they read (the picture at its full size, drawn at minus the
// box's corner), nothing for a call that is refused; and how the drawing is
// read back at each screen depth. Taller pictures are in bands_test.cpp.
#include <functional>
#include <limits>

#include "tests/support/strides.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

// A drawing as the host logged it: the picture, and its rectangle as top,
// left, bottom, right.
struct Drawing {
    const void *picture;
    std::string rectangle;
    bool operator==(const Drawing &other) const { return picture == other.picture && rectangle == other.rectangle; }
};

std::ostream &operator<<(std::ostream &out, const Drawing &d) { return out << d.picture << " at " << d.rectangle; }

std::vector<Drawing> Drawings() {
    std::vector<Drawing> drawings;
    for (const rbhost::Call &call : rbhost::CallLog())
        if (call.service == "drawPicturePrimitive") drawings.push_back({call.object, call.detail});
    return drawings;
}

std::string At(int top, int left, int bottom, int right) {
    return std::to_string(top) + "," + std::to_string(left) + "," + std::to_string(bottom) + "," +
           std::to_string(right) + " flags 0";
}

class DrawingsTest : public st::SurfaceTest {
protected:
    // 7 × 5, with rows that pad; q and the mask m of the same size, other a size apart.
    void SetUp() override {
        st::SurfaceTest::SetUp();
        for (int i = 0; i < 35; ++i) pixels_.push_back(Rgb(7 * i, 255 - 7 * i, (i * 31) % 256));
        p_ = rbhost::NewPicture(7, 5, pixels_);
        q_ = rbhost::NewPicture(7, 5, kt::Fill(7, 5, Rgb(1, 2, 3)));
        m_ = rbhost::NewPicture(7, 5, kt::Fill(7, 5, Rgb(0, 128, 255)));
        other_ = rbhost::NewPicture(6, 5, kt::Fill(6, 5, 0));
    }
    void TearDown() override {
        EXPECT_EQ(kt::PicturePixels(p_), pixels_) << "a picture given was changed";
        for (void *picture : {p_, q_, m_, other_}) rbhost::Release(picture);
        st::SurfaceTest::TearDown();
    }
    void *P() const { return p_; }
    void *Q() const { return q_; }
    void *M() const { return m_; }
    void *Other() const { return other_; }

    std::vector<uint32_t> pixels_;
    void *p_ = nullptr, *q_ = nullptr, *m_ = nullptr, *other_ = nullptr;
};

struct Case {
    const char *name;
    std::function<void()> call;  // releases what it gets
    std::vector<Drawing> drawn;
};

void ExpectDrawings(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rbhost::ClearCallLog();
        c.call();
        EXPECT_EQ(Drawings(), c.drawn);
    }
}

std::function<void()> PixelOf(void *picture, double x, double y) {
    return [=] { st::OnPicture<uint32_t>(st::kGetPixel, picture, x, y); };
}

template <typename... A>
std::function<void()> OnP(const char *declaration, void *picture, A... args) {
    return [=] { rbhost::Release(st::OnPicture<void *>(declaration, picture, args...)); };
}

TEST_F(DrawingsTest, EachPictureIsDrawnOncePerCallAndNothingForARefusal) {
    const std::string whole = At(0, 0, 5, 7);
    void *nil = nullptr;
    ExpectDrawings({
        {"a plane", OnP(st::kGetPlaneMemoryBlock, P(), 1), {{P(), whole}}},
        {"plane 3", OnP(st::kGetPlaneMemoryBlock, P(), 3), {}},
        {"a grey plane", OnP(st::kGetPlanePicture, P(), 2, 1), {{P(), whole}}},
        {"a channel order", OnP(st::kChangeRGBOrder, P(), 2, 0, 1), {{P(), whole}}},
        {"channel 4", OnP(st::kChangeRGBOrder, P(), 4, 0, 1), {}},
        {"red and blue exchanged", OnP(st::kChangeRGBtoBGR, P()), {{P(), whole}}},
        {"one picture for three planes",
         [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, P(), P(), P())); }, {{P(), whole}}},
        {"two pictures for three planes",
         [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, P(), Q(), P())); },
         {{P(), whole}, {Q(), whole}}},
        // Read once into its two planes' blocks, before the first picture is walked.
        {"a picture of another size for two planes",
         [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, P(), Other(), Other())); },
         {{Other(), At(0, 0, 5, 6)}, {P(), whole}}},
        {"three nil planes", [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, nil, nil, nil)); }, {}},
        {"a distribution", OnP(st::kGetIntensityDistribution, P(), 0, M()), {{P(), whole}, {M(), whole}}},
        {"the picture as its own area", OnP(st::kGetIntensityDistribution, P(), 1, P()), {{P(), whole}}},
        {"an area of another size", OnP(st::kGetIntensityDistribution, P(), 0, Other()), {}},
        {"a blend", OnP(st::kDrawPictureOpacity, P(), Q(), 0.5), {{P(), whole}, {Q(), whole}}},
        {"a masked blend", OnP(st::kDrawPictureMaskOpacity, P(), Q(), M(), 0.5),
         {{P(), whole}, {Q(), whole}, {M(), whole}}},
        {"the picture over itself through itself", OnP(st::kDrawPictureMaskOpacity, P(), P(), P(), 0.5), {{P(), whole}}},
        {"a source of another size", OnP(st::kDrawPictureOpacity, P(), Other(), 0.5), {}},
    });
}

TEST_F(DrawingsTest, ThePointLineAndRegionRoutinesDrawOnlyTheBoxTheyRead) {
    kt::Owned a = st::Point(1, 1), b = st::Point(5, 3), corner = st::Point(1.5, 1), extent = st::Point(2, 2);
    kt::Owned none = st::Point(0, 0);
    void *pa = a.as<void *>(), *pb = b.as<void *>(), *pc = corner.as<void *>(), *pe = extent.as<void *>();
    void *zero = none.as<void *>();
    ExpectDrawings({
        // The 2 × 2 around (2.5, 3.25): the picture's corner at (−2, −3).
        {"a pixel between pixels", PixelOf(P(), 2.5, 3.25), {{P(), At(-3, -2, 2, 5)}}},
        {"the last pixel", PixelOf(P(), 6.0, 4.0), {{P(), At(-4, -6, 1, 1)}}},
        {"just outside", PixelOf(P(), 6.001, 0.0), {}},
        // Samples from (1, 1) to about (4.58, 2.79): columns 1 to 5, rows 1 to 3.
        {"a line's bytes", OnP(st::kGetLineMemoryBlock, P(), 0, pa, pb, 1.0), {{P(), At(-1, -1, 4, 6)}}},
        {"a line's colours", OnP(st::kGetLinePicture, P(), pa, pb, 1.0), {{P(), At(-1, -1, 4, 6)}}},
        {"a line backwards", OnP(st::kGetLinePicture, P(), pb, pa, 1.0), {{P(), At(-1, -1, 4, 6)}}},
        {"a line of no samples", OnP(st::kGetLinePicture, P(), pa, pa, 1.0), {}},
        {"plane 3 of a line", OnP(st::kGetLineMemoryBlock, P(), 3, pa, pb, 1.0), {}},
        // Columns 1.5 and 2.5, rows 1 and 2: pixels 1 to 3 of both.
        {"a region", OnP(st::kGetPicture, P(), pc, pe, 1.0), {{P(), At(-1, -1, 4, 6)}}},
        {"a region of no width", OnP(st::kGetPicture, P(), pc, zero, 1.0), {}},
    });
}

// What is drawn on starts black at every depth of the screen: what the host
// leaves undrawn reads as black, not as whatever the new section or bitmap
// held.
TEST_F(DrawingsTest, WhatTheHostLeavesUndrawnIsBlack) {
    kt::Owned extent = st::Point(3, 2), corner = st::Point(1, 1);
    for (int depth : {32, 24, 16, 8}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        kt::ScreenDepth screen(depth);
        rbhost::FailCall("drawPicturePrimitive", 1);
        EXPECT_EQ(st::OnPicture<uint32_t>(st::kGetPixel, P(), 2.5, 3.5), 0u);
        rbhost::FailCall("drawPicturePrimitive", 1);
        EXPECT_EQ(st::Shape(st::ObjectOf(st::kGetPicture, P(), corner.as<void *>(), extent.as<void *>(), 1.0)),
                  st::Shape(3, 2, kt::Fill(3, 2, 0)));
        rbhost::FailCall("drawPicturePrimitive", 1);
        EXPECT_EQ(st::Shape(st::ObjectOf(st::kChangeRGBtoBGR, P())), st::Shape(7, 5, kt::Fill(7, 5, 0)));
    }
}

// A result too large for a 24-bit DIB of 2^31 − 1 bytes is refused before
// anything is drawn or made, however long sampling it would take.
TEST_F(DrawingsTest, AResultNoDIBCouldHoldGivesNilBeforeAnythingIsMade) {
    kt::Owned small = kt::MakePicture(37, 2, kt::Fill(37, 2, Rgb(9, 9, 9)));
    kt::Owned corner = st::Point(0, 0), extent = st::Point(197613.0 / 23558.0, 4989.0 / 23558.0);
    kt::Owned from = st::Point(0, 0), to = st::Point(36, 1);
    int allocations = KaprelMemoryGdiCalls("GlobalAlloc");
    rbhost::ClearCallLog();
    EXPECT_FALSE(st::ObjectOf(st::kGetPicture, small.get(), corner.as<void *>(), extent.as<void *>(), 23558.0))
        << "197,613 × 4,989";
    EXPECT_FALSE(st::ObjectOf(st::kGetLinePicture, small.get(), from.as<void *>(), to.as<void *>(), 2e7))
        << "about 720 million samples in a row";
    EXPECT_EQ(rbhost::ServicesCalled(),
              (std::vector<std::string>{"lockPictureDescription", "unlockPictureDescription", "lockPictureDescription",
                                        "unlockPictureDescription"}));
    EXPECT_EQ(KaprelMemoryGdiCalls("GlobalAlloc"), allocations) << "no memory asked for";
    // A long row that a DIB holds is still made.
    kt::Owned wide = st::Point(12, 0.0001);
    kt::Owned row = st::ObjectOf(st::kGetPicture, small.get(), corner.as<void *>(), wide.as<void *>(), 2000.0);
    EXPECT_GE(rbhost::PictureWidth(row.get()), 24000);
    EXPECT_EQ(rbhost::PictureHeight(row.get()), 1);
}

// How a drawing is read back at each depth of the screen: into a DIB section
// at 24 and 32 bits; at 16 into a bitmap of the screen's format, read back
// into the section, for the box alone; at 8, where colours may depend on
// where a pixel is drawn, through a bitmap of the screen's format copied
// and read, of the whole picture.
TEST_F(DrawingsTest, EachScreenDepthReadsBackByItsOwnRoute) {
    const char *kSteps[] = {"CreateDIBSection", "PatBlt", "CreateCompatibleBitmap", "CreateDIBitmap", "BitBlt", "GetDIBits"};
    const struct {
        int depth;
        std::string drawn;
        int calls[6];
    } kDepths[] = {{32, At(-3, -2, 2, 5), {1, 1, 0, 0, 0, 0}},
                   {24, At(-3, -2, 2, 5), {1, 1, 0, 0, 0, 0}},
                   {16, At(-3, -2, 2, 5), {1, 1, 1, 0, 0, 1}},
                   {8, At(0, 0, 5, 7), {0, 0, 1, 1, 1, 2}}};
    for (const auto &d : kDepths) {
        SCOPED_TRACE(std::to_string(d.depth) + " bits");
        kt::ScreenDepth depth(d.depth);
        int before[6];
        for (int i = 0; i < 6; ++i) before[i] = KaprelMemoryGdiCalls(kSteps[i]);
        rbhost::ClearCallLog();
        st::OnPicture<uint32_t>(st::kGetPixel, P(), 2.5, 3.25);
        EXPECT_EQ(Drawings(), (std::vector<Drawing>{{P(), d.drawn}}));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(KaprelMemoryGdiCalls(kSteps[i]) - before[i], d.calls[i]) << kSteps[i];
    }
}

#ifndef _WIN32
// A call holds at most one band of each picture it reads (these pictures fit
// one band), its result's DIB and one drawing surface at a time (the band's
// own section), as the platform counts global memory and bitmaps.
TEST_F(DrawingsTest, ACallHoldsOneBandPerPictureAndItsResult) {
    const int32_t w = 301, h = 200;  // rows that pad
    kt::Owned big = kt::MakePicture(w, h, kt::Fill(w, h, Rgb(10, 20, 30)));
    kt::Owned other = kt::MakePicture(w, h, kt::Fill(w, h, Rgb(40, 50, 60)));
    kt::Owned mask = kt::MakePicture(w, h, kt::Fill(w, h, Rgb(0, 128, 255)));
    auto rows = [](int64_t width, int64_t height) { return kt::Stride(width) * height; };
    const int64_t read = rows(w, h), dib = 40 + rows(w, h);
    kt::Owned corner = st::Point(10.5, 20), extent = st::Point(16, 16), a = st::Point(3, 4), b = st::Point(15, 20);
    void *B = const_cast<void *>(big.get()), *O = const_cast<void *>(other.get()), *M = const_cast<void *>(mask.get());
    const struct {
        const char *name;
        std::function<void()> call;
        int64_t most;
    } kCases[] = {
        {"a plane's block", OnP(st::kGetPlaneMemoryBlock, B, 0), read},
        {"a plane's picture", OnP(st::kGetPlanePicture, B, 1, 1), read + dib},
        {"a channel order", OnP(st::kChangeRGBOrder, B, 2, 0, 1), read + dib},
        {"one picture merged", [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, B, B, B)); }, read + dib},
        {"three pictures merged", [&] { rbhost::Release(kt::CallGlobal<void *>(st::kMergePlanePicture, B, O, M)); },
         3 * read + dib},
        {"a distribution", OnP(st::kGetIntensityDistribution, B, 0, M), 2 * read},
        {"a blend", OnP(st::kDrawPictureOpacity, B, O, 0.5), 2 * read + dib},
        {"a masked blend", OnP(st::kDrawPictureMaskOpacity, B, O, M, 0.5), 3 * read + dib},
        {"a pixel", PixelOf(B, 10.5, 20.5), rows(2, 2)},
        {"a 16 × 16 region", OnP(st::kGetPicture, B, corner.as<void *>(), extent.as<void *>(), 1.0),
         rows(17, 17) + 40 + rows(16, 16)},
        {"a line of 20 samples", OnP(st::kGetLinePicture, B, a.as<void *>(), b.as<void *>(), 1.0),
         rows(14, 17) + 40 + rows(20, 1)},
    };
    for (const auto &c : kCases) {
        int64_t before = KaprelGlobalBytes() + KaprelBitmapBytes();
        KaprelResetPeakBytes();
        c.call();
        EXPECT_LE(KaprelPeakBytes() - before, c.most) << c.name;
    }
}

#endif

// Every step of the read can fail: the call gives what it gives for a
// picture that cannot be read, and nothing is left behind.
TEST_F(DrawingsTest, WhateverStepOfTheReadFailsNothingIsLeft) {
    kt::Owned a = st::Point(1, 1), b = st::Point(5, 3);
    for (int depth : {32, 16, 8}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        kt::ScreenDepth screen(depth);
        EXPECT_GE(st::SweepExpectingNil([&] { return st::OnPicture<void *>(st::kChangeRGBtoBGR, P()); }), 5);
        EXPECT_GE(st::SweepExpectingNil([&] {
                      return st::OnPicture<void *>(st::kGetLinePicture, P(), a.as<void *>(), b.as<void *>(), 1.0);
                  }),
                  5);
        for (int n : {1, 2}) {  // the section's selection; the call then gives nil, with nothing left
            rbhost::Snapshot before = rbhost::TakeSnapshot();
            KaprelFailMemoryGdiCall("SelectObject", n);
            rbhost::Release(st::OnPicture<void *>(st::kChangeRGBtoBGR, P()));
            KaprelFailMemoryGdiCall("SelectObject", 0);
            kt::ExpectNothingLeftSince(before, "selection " + std::to_string(n) + " fails");
        }
    }
}

// The read-back of the screen's format, at 16 bits for each band and at 8
// for the whole picture, can fail or read fewer rows than asked. Rows not
// read would pass for the picture: the call gives nil, and every DIB and
// bitmap it made is gone.
TEST_F(DrawingsTest, AReadBackThatFailsOrFallsShortGivesNilAndLeavesNothing) {
    const kt::FailurePoint shortRead = {"GetDIBits a row short",
                                        [] { return KaprelMemoryGdiCalls("GetDIBits into a buffer"); },
                                        [](int n) { KaprelShortenGetDIBits(n); }};
    const struct {
        int depth;
        int failures, shortReads;  // the header's read and the rows' at 8 bits
    } kDepths[] = {{16, 1, 1}, {8, 2, 1}};
    for (const auto &d : kDepths) {
        SCOPED_TRACE(std::to_string(d.depth) + " bits");
        kt::ScreenDepth screen(d.depth);
        for (const auto &sweep :
             {std::make_pair(kt::Win32Point("GetDIBits"), d.failures), std::make_pair(shortRead, d.shortReads)}) {
            const kt::FailurePoint &point = sweep.first;
            void *result = nullptr;
            int struck = kt::SweepAllocationFailures(
                [&] { rbhost::Release(result = st::OnPicture<void *>(st::kChangeRGBtoBGR, P())); },
                [&](const kt::FailurePoint &, int n) { EXPECT_EQ(result, nullptr) << point.name << " " << n; },
                {point});
            EXPECT_EQ(struck, sweep.second) << point.name;
        }
    }
}

}  // namespace
