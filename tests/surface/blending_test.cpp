// Source laid over a picture at an opacity, through a mask, or both: the
// values of the blend, the copies it gives at its limits, and the calls it
// refuses without converting anything.
#include <cmath>
#include <limits>

#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;
// Equal channels let the tables below give a grey pixel as one number, so a wrong value can be
// read straight off the arithmetic.
uint32_t Grey(int v) { return Rgb(v, v, v); }

// NaN compares false with every number, and an infinity lies outside 0 to 1. The copy cases below
// expect each of them to count as an Opacity of 1.0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// The three forms of the method.
enum class Form { MaskOpacity, Mask, Opacity };

const char *FormName(Form form) {
    switch (form) {
    case Form::MaskOpacity: return "(Source, Mask, Opacity)";
    case Form::Mask: return "(Source, Mask)";
    case Form::Opacity: return "(Source, Opacity)";
    }
    // Reached only by a value outside the enum. Every named form returns from the switch, so a
    // form added there needs its own case or its traces lose their label.
    return "";
}

// Pixels all different from their neighbours and from those of another seed.
std::vector<uint32_t> Pattern(int32_t width, int32_t height, int seed) {
    // Pixels go row by row from the first row, x running fastest. The mask with 255 wraps each
    // channel: at x = 7, y = 0 and seed 1, red is 37 * 7 + 1 = 260, which becomes 4. Going from
    // seed 1 to seed 2 moves the channels by 1, 3 and 7, so a blend that took the wrong picture
    // shows at every pixel.
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(Rgb((37 * x + 11 * y + seed) & 255, (5 * x + 71 * y + 3 * seed) & 255,
                                 (113 * x + 29 * y + 7 * seed) & 255));
    return pixels;
}

// Draw lets one table of cases drive all three declarations: a row names its form and fills in
// every argument, and Draw passes on only those the form declares. The result comes back as an
// Owned, so a caller that drops it leaves no picture behind.
class BlendingTest : public st::SurfaceTest {
protected:
    // receiver.kpl_DrawPicture in the form given; a form without a mask or
    // without an opacity ignores that argument.
    static kt::Owned Draw(Form form, const void *receiver, const void *source, const void *mask, double opacity) {
        // The casts change only the pointer type. That the call leaves Source and the mask as they
        // were is checked by comparing their pixels at the end of the limits test.
        void *s = const_cast<void *>(source), *m = const_cast<void *>(mask);
        switch (form) {
        case Form::MaskOpacity: return st::ObjectOf(st::kDrawPictureMaskOpacity, receiver, s, m, opacity);
        // The opacity is dropped here, so rows of this form may carry any number in that column.
        // The tables below expect the result of an Opacity of 1.0.
        case Form::Mask: return st::ObjectOf(st::kDrawPictureMask, receiver, s, m);
        case Form::Opacity: return st::ObjectOf(st::kDrawPictureOpacity, receiver, s, opacity);
        }
        return kt::Owned();
    }
};

// The forms share a method name and differ in their parameters, so the lookup goes by the whole
// declaration. Three different addresses show that no declaration was bound to another one's
// routine, which would read its arguments wrongly.
TEST_F(BlendingTest, ThreeDeclarationsReachThreeRoutines) {
    void *routines[] = {rbhost::FindMember("Picture", st::kDrawPictureMaskOpacity),
                        rbhost::FindMember("Picture", st::kDrawPictureMask),
                        rbhost::FindMember("Picture", st::kDrawPictureOpacity)};
    for (void *routine : routines) EXPECT_NE(routine, nullptr);
    EXPECT_NE(routines[0], routines[1]);
    EXPECT_NE(routines[0], routines[2]);
    EXPECT_NE(routines[1], routines[2]);
}

// Each pixel of the receiver, Source and mask is the same, so that each value
// is checked at every place of a row, its padding included.
struct ValueCase {
    // A row describes three single-coloured pictures and one expected colour. When masked is false
    // the mask is nil and the mask colour is ignored, which is not the same as a black mask of
    // colour 0. The opacity is ignored for Form::Mask, hence the 0 in those rows.
    const char *what;
    Form form;
    uint32_t receiver, source;
    bool masked;
    uint32_t mask;
    double opacity;
    uint32_t expected;
};

// The expected values follow (source - receiver) × weight + receiver, truncated, for each channel.
// Without a mask the weight is the opacity; with one it is ((255 - mask) × opacity) × k, so white
// keeps the receiver and black lets Source through. In the row at 0.25, red is -100 × 0.25 + 200 =
// 175, green is 100 × 0.25 + 100 = 125, and blue is 255 × 0.25 = 63.75, cut to 63. Rounding, or
// regrouping the products, would change several rows, so the order of the operations is part of
// what is tested.
const ValueCase kValues[] = {
    {"0 to 255 at 0.5: 127.5 truncated", Form::Opacity, Grey(0), Grey(255), false, 0, 0.5, Grey(127)},
    {"the same with a nil mask", Form::MaskOpacity, Grey(0), Grey(255), false, 0, 0.5, Grey(127)},
    {"(200, 100, 0) under (100, 200, 255) at 0.25", Form::Opacity, Rgb(200, 100, 0), Rgb(100, 200, 255), false, 0,
     0.25, Rgb(175, 125, 63)},
    {"0 to 255 at 0.3", Form::Opacity, Grey(0), Grey(255), false, 0, 0.3, Grey(76)},
    // (0 - 10) × 0.9 + 10 is 1 exactly; 0 × 0.9 + 10 × (1 - 0.9) falls just short
    {"10 to 0 at 0.9: the difference first", Form::Opacity, Grey(10), Grey(0), false, 0, 0.9, Grey(1)},
    {"each channel of the mask weights its own", Form::MaskOpacity, Grey(0), Grey(255), true, Rgb(0, 128, 255), 1.0,
     Rgb(255, 127, 0)},
    {"the same at Opacity 1.0 implied", Form::Mask, Grey(0), Grey(255), true, Rgb(0, 128, 255), 0, Rgb(255, 127, 0)},
    {"the same at 0.5", Form::MaskOpacity, Grey(0), Grey(255), true, Rgb(0, 128, 255), 0.5, Rgb(127, 63, 0)},
    // k lies a little below 1/255: these weights fall short and truncate one step lower
    {"mask 11", Form::Mask, Grey(0), Grey(255), true, Grey(11), 0, Grey(243)},
    {"mask 27", Form::Mask, Grey(0), Grey(255), true, Grey(27), 0, Grey(227)},
    {"mask 43", Form::Mask, Grey(0), Grey(255), true, Grey(43), 0, Grey(211)},
    {"mask 59", Form::Mask, Grey(0), Grey(255), true, Grey(59), 0, Grey(195)},
    {"mask 0", Form::Mask, Grey(0), Grey(255), true, Grey(0), 0, Grey(255)},
    {"mask 1", Form::Mask, Grey(0), Grey(255), true, Grey(1), 0, Grey(254)},
    {"mask 128", Form::Mask, Grey(0), Grey(255), true, Grey(128), 0, Grey(127)},
    {"mask 254", Form::Mask, Grey(0), Grey(255), true, Grey(254), 0, Grey(1)},
    {"mask 255", Form::Mask, Grey(0), Grey(255), true, Grey(255), 0, Grey(0)},
    // ((255 - 5) × 0.3) × k; (255 - 5) × (0.3 × k) would give 74
    {"mask 5 at 0.3: the weight's factors from left to right", Form::MaskOpacity, Grey(0), Grey(255), true, Grey(5),
     0.3, Grey(75)},
    {"mask 59 through the form with an Opacity", Form::MaskOpacity, Grey(0), Grey(255), true, Grey(59), 1.0, Grey(195)},
};

TEST_F(BlendingTest, EachChannelBlendsByDifferenceProductSumAndTruncates) {
    // 7 pixels: 21 bytes a row, more than one vector's worth, then 3 of padding.
    const int32_t w = 7, h = 2;
    for (const ValueCase &c : kValues) {
        SCOPED_TRACE(std::string(c.what) + " " + FormName(c.form));
        kt::Owned receiver = kt::MakePicture(w, h, kt::Fill(w, h, c.receiver));
        kt::Owned source = kt::MakePicture(w, h, kt::Fill(w, h, c.source));
        // An empty Owned hands Draw a null pointer, which is how a row asks for a nil mask.
        kt::Owned mask = c.masked ? kt::MakePicture(w, h, kt::Fill(w, h, c.mask)) : kt::Owned();
        kt::Owned blend = Draw(c.form, receiver.get(), source.get(), mask.get(), c.opacity);
        // A nil result ends the test here, because the next line reads the pixels of the blend.
        ASSERT_TRUE(blend);
        // The whole picture is compared, so a pixel handled in a vector block and one handled in
        // the tail of the row must agree.
        EXPECT_EQ(kt::PixelText(kt::PicturePixels(blend.get())), kt::PixelText(kt::Fill(w, h, c.expected)));
    }
}

// The limits of the weight give one picture or the other, pixel for pixel.
enum class Gives { Receiver, Source, Checker };

// The weight is 0 or 1 at each pixel here, so the expected result is named by the picture it
// copies rather than by a colour.
struct CopyCase {
    const char *what;
    Form form;
    // The order matters: the test uses these values as indexes into its array of masks, None being
    // 0 and Checker 3. A new kind of mask must be added at the same place in both.
    enum { None, White, Black, Checker } mask;
    double opacity;
    Gives gives;
};

// An Opacity outside 0 to 1, NaN included, counts as 1.0 instead of being clamped to the nearer
// end, so -0.5 gives Source. -0.0 equals 0.0 and so stays within the range. The replacement has to
// come before the mask is applied: a white mask at NaN has the weight (255 - 255) × 1.0 = 0 and
// keeps the receiver, while a NaN left in the product would spread to every pixel.
const CopyCase kCopies[] = {
    {"Opacity 0.0", Form::Opacity, CopyCase::None, 0.0, Gives::Receiver},
    {"Opacity -0.0 is 0.0", Form::Opacity, CopyCase::None, -0.0, Gives::Receiver},
    {"Opacity 1.0", Form::Opacity, CopyCase::None, 1.0, Gives::Source},
    {"Opacity -0.5 counts as 1.0, not 0.0", Form::Opacity, CopyCase::None, -0.5, Gives::Source},
    {"Opacity 1.5 counts as 1.0", Form::Opacity, CopyCase::None, 1.5, Gives::Source},
    {"Opacity NaN counts as 1.0", Form::Opacity, CopyCase::None, kNaN, Gives::Source},
    {"Opacity +infinity", Form::Opacity, CopyCase::None, kInfinity, Gives::Source},
    {"Opacity -infinity", Form::Opacity, CopyCase::None, -kInfinity, Gives::Source},
    {"a nil Mask is no mask", Form::Mask, CopyCase::None, 0, Gives::Source},
    {"a nil Mask at 0.0", Form::MaskOpacity, CopyCase::None, 0.0, Gives::Receiver},
    {"a nil Mask at NaN", Form::MaskOpacity, CopyCase::None, kNaN, Gives::Source},
    {"white mask", Form::Mask, CopyCase::White, 0, Gives::Receiver},
    {"white mask at 0.3", Form::MaskOpacity, CopyCase::White, 0.3, Gives::Receiver},
    {"white mask at -0.5", Form::MaskOpacity, CopyCase::White, -0.5, Gives::Receiver},
    {"white mask at NaN", Form::MaskOpacity, CopyCase::White, kNaN, Gives::Receiver},
    {"black mask", Form::Mask, CopyCase::Black, 0, Gives::Source},
    {"black mask at 1.0", Form::MaskOpacity, CopyCase::Black, 1.0, Gives::Source},
    {"black mask at NaN", Form::MaskOpacity, CopyCase::Black, kNaN, Gives::Source},
    {"black mask at 0.0", Form::MaskOpacity, CopyCase::Black, 0.0, Gives::Receiver},
    {"black and white pixel by pixel", Form::Mask, CopyCase::Checker, 0, Gives::Checker},
    {"black and white pixel by pixel at 1.0", Form::MaskOpacity, CopyCase::Checker, 1.0, Gives::Checker},
};

TEST_F(BlendingTest, TheLimitsOfTheWeightCopyOnePictureOrTheOther) {
    // 37 pixels: 111 bytes a row, vector blocks and a tail, then 1 of padding.
    const int32_t w = 37, h = 3;
    const std::vector<uint32_t> r = Pattern(w, h, 1), s = Pattern(w, h, 2);
    std::vector<uint32_t> black = kt::Fill(w, h, 0), white = kt::Fill(w, h, 0xFFFFFF), checker = white, picked = r;
    // Column plus row decides the colour. Where the sum is even the mask turns black and the
    // expected pixel comes from Source; elsewhere the mask stays white and picked keeps the
    // receiver's pixel. For example, i = 38 is column 1 of row 1, sum 2, so Source; i = 37 is
    // column 0 of row 1, sum 1, so the receiver.
    for (size_t i = 0; i < checker.size(); ++i)
        if ((i % w + i / w) % 2 == 0) {
            checker[i] = 0;
            picked[i] = s[i];
        }
    kt::Owned receiver = kt::MakePicture(w, h, r), source = kt::MakePicture(w, h, s);
    kt::Owned whiteMask = kt::MakePicture(w, h, white), blackMask = kt::MakePicture(w, h, black);
    kt::Owned checkerMask = kt::MakePicture(w, h, checker);
    for (const CopyCase &c : kCopies) {
        SCOPED_TRACE(std::string(c.what) + " " + FormName(c.form));
        // In the order of CopyCase's mask enum, which indexes this array below.
        const void *masks[] = {nullptr, whiteMask.get(), blackMask.get(), checkerMask.get()};
        kt::Owned blend = Draw(c.form, receiver.get(), source.get(), masks[c.mask], c.opacity);
        ASSERT_TRUE(blend);
        const std::vector<uint32_t> &expected = c.gives == Gives::Receiver ? r : c.gives == Gives::Source ? s : picked;
        EXPECT_EQ(kt::PixelText(kt::PicturePixels(blend.get())), kt::PixelText(expected));
        // Even where the pixels equal those of an input, the result must be a new picture.
        // Returning the input itself would give the caller one object under two owners.
        EXPECT_NE(blend.get(), receiver.get());
        EXPECT_NE(blend.get(), source.get());
    }
    // One check after the loop covers every case, since the same input pictures serve them all and
    // a write by any case would still show here.
    EXPECT_EQ(kt::PicturePixels(receiver.get()), r) << "the receiver changed";
    EXPECT_EQ(kt::PicturePixels(source.get()), s) << "Source changed";
    EXPECT_EQ(kt::PicturePixels(checkerMask.get()), checker) << "the mask changed";
}

// Each description is locked once, for the whole call, and each picture
// drawn once, in order, before the host takes the new picture's DIB over.
TEST_F(BlendingTest, EachDescriptionIsLockedOnceAndEachPictureDrawnOnceInOrder) {
    kt::Owned receiver = kt::MakePicture(3, 2, Pattern(3, 2, 1)), source = kt::MakePicture(3, 2, Pattern(3, 2, 2));
    kt::Owned mask = kt::MakePicture(3, 2, kt::Fill(3, 2, Grey(128)));
    const void *r = receiver.get(), *s = source.get(), *m = mask.get();
    // The unlocks are expected in the order of the locks, not in reverse, and only after the new
    // picture is built. The form without a mask has the same sequence with the mask's three calls
    // left out.
    const struct {
        Form form;
        const void *mask;
        std::vector<std::pair<std::string, const void *>> calls;
    } kCases[] = {
        {Form::MaskOpacity, m,
         {{"lockPictureDescription", r}, {"lockPictureDescription", s}, {"lockPictureDescription", m},
          {"drawPicturePrimitive", r}, {"drawPicturePrimitive", s}, {"drawPicturePrimitive", m},
          {"REALBuildPictureFromDIB", nullptr}, {"unlockPictureDescription", r}, {"unlockPictureDescription", s},
          {"unlockPictureDescription", m}}},
        {Form::Opacity, nullptr,
         {{"lockPictureDescription", r}, {"lockPictureDescription", s}, {"drawPicturePrimitive", r},
          {"drawPicturePrimitive", s}, {"REALBuildPictureFromDIB", nullptr}, {"unlockPictureDescription", r},
          {"unlockPictureDescription", s}}},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(FormName(c.form));
        // Cleared once the pictures exist, so that only the calls made by the blend are compared.
        rbhost::ClearCallLog();
        kt::Owned blend = Draw(c.form, r, s, c.mask, 0.5);
        ASSERT_TRUE(blend);
        std::vector<std::pair<std::string, const void *>> calls;
        std::string handedOver;
        for (const rbhost::Call &call : rbhost::CallLog()) {
            // The object logged for the new picture cannot be known when the table is written, so
            // it is replaced by the null pointer that the table holds. The other calls keep
            // theirs, which proves the order of the pictures and not just that of the services.
            calls.emplace_back(call.service, call.service == "REALBuildPictureFromDIB" ? nullptr : call.object);
            if (call.service == "REALBuildPictureFromDIB") handedOver = call.detail;
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(handedOver, "1") << "the host takes the receiver's DIB over";
    }
}

TEST_F(BlendingTest, ASizeThatDiffersGivesNilBeforeAnythingIsDrawn) {
    kt::Owned receiver = kt::MakePicture(3, 2, Pattern(3, 2, 1));
    // This one has the receiver's size. In the rows about the mask it serves as Source, so that
    // the mask alone can be the reason for the refusal; in those about Source it is the mask that
    // fits.
    kt::Owned fits = kt::MakePicture(3, 2, Pattern(3, 2, 2));
    kt::Owned wider = kt::MakePicture(4, 2, {}), higher = kt::MakePicture(3, 3, {});
    kt::Owned narrower = kt::MakePicture(2, 2, {}), lower = kt::MakePicture(3, 1, {});
    const struct {
        const char *what;
        Form form;
        const void *source, *mask;
    } kCases[] = {
        {"Source one wider", Form::Opacity, wider.get(), nullptr},
        {"Source one higher", Form::Opacity, higher.get(), nullptr},
        {"Source one narrower", Form::Opacity, narrower.get(), nullptr},
        {"Source one lower", Form::Opacity, lower.get(), nullptr},
        {"Source one wider, with a mask", Form::MaskOpacity, wider.get(), fits.get()},
        {"Source one higher, with a mask", Form::Mask, higher.get(), fits.get()},
        {"Mask one wider", Form::MaskOpacity, fits.get(), wider.get()},
        {"Mask one higher", Form::MaskOpacity, fits.get(), higher.get()},
        {"Mask one wider, Opacity implied", Form::Mask, fits.get(), wider.get()},
        {"Mask one higher, Opacity implied", Form::Mask, fits.get(), higher.get()},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " " + FormName(c.form));
        // Taken after all the pictures are made, so they belong to the state that each refused
        // call must return to.
        rbhost::Snapshot before = rbhost::TakeSnapshot();
        rbhost::ClearCallLog();
        EXPECT_FALSE(Draw(c.form, receiver.get(), c.source, c.mask, 0.5));
        // Only locking and unlocking descriptions is allowed, the least needed to learn the sizes.
        // A draw, or the building of a picture, would mean that the sizes were compared too late.
        for (const std::string &service : rbhost::ServicesCalled())
            EXPECT_TRUE(service == "lockPictureDescription" || service == "unlockPictureDescription") << service;
        kt::ExpectNothingLeftSince(before);
    }
}

TEST_F(BlendingTest, ANilReceiverOrSourceGivesNilWithoutAskingTheHost) {
    kt::Owned picture = kt::MakePicture(2, 2, Pattern(2, 2, 1));
    const void *p = picture.get();
    const struct {
        const char *what;
        const void *receiver, *source, *mask;
    } kCases[] = {
        {"nil receiver", nullptr, p, p},
        {"nil Source", p, nullptr, p},
        {"nil Source and Mask", p, nullptr, nullptr},
        {"all nil", nullptr, nullptr, nullptr},
    };
    // Every row runs in all three forms. The form without a mask ignores that column, so for it
    // the two rows with a nil Source and a valid receiver make the same call.
    for (const auto &c : kCases)
        for (Form form : {Form::MaskOpacity, Form::Mask, Form::Opacity}) {
            SCOPED_TRACE(std::string(c.what) + " " + FormName(form));
            rbhost::ClearCallLog();
            EXPECT_FALSE(Draw(form, c.receiver, c.source, c.mask, 0.5));
            // The message is evaluated only when the expectation fails, so front() is not called
            // on the empty list of a passing case.
            EXPECT_TRUE(rbhost::CallLog().empty()) << "first call: " << rbhost::ServicesCalled().front();
        }
}

TEST_F(BlendingTest, WhateverFailsEachFormGivesNilAndFreesEveryDIB) {
    kt::Owned receiver = kt::MakePicture(5, 3, Pattern(5, 3, 1)), source = kt::MakePicture(5, 3, Pattern(5, 3, 2));
    kt::Owned mask = kt::MakePicture(5, 3, kt::Fill(5, 3, Grey(100)));
    for (Form form : {Form::MaskOpacity, Form::Mask, Form::Opacity}) {
        SCOPED_TRACE(FormName(form));
        // Set anew by each run of the call and read by the check that follows it, so the check
        // judges the run in which the failure struck.
        bool gave = true;
        // The picture is reduced to a bool and released within the same statement, because the
        // sweep compares snapshots once the call returns and would report a picture still held.
        int struck = kt::SweepAllocationFailures(
            [&] { gave = static_cast<bool>(Draw(form, receiver.get(), source.get(), mask.get(), 0.5)); },
            [&](const kt::FailurePoint &point, int n) {
                EXPECT_FALSE(gave) << point.name << " " << n;
                // A failure after the descriptions are locked must still unlock them. All three
                // pictures are checked in every form, the mask included where the form ignores it.
                for (const kt::Owned *p : {&receiver, &source, &mask})
                    EXPECT_EQ(rbhost::PictureLockCount(p->get()), 0);
            });
        // Without this a sweep whose failures never struck would pass, since its check would have
        // had nothing to judge.
        EXPECT_GE(struck, 1) << "at least the new picture";
    }
}

}  // namespace
