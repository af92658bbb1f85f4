// The many-sample forms of the sampling rule, SSE2, AVX2 and the one the
// processor chooses, give BilinearSample's bytes of the whole picture, bit
// for bit, through views that hold only what the samples need: step 3 and
// step 1, rows top-down and bottom-up, padded rows, the held bytes against a
// page that may not be read at either end, and sentinels around them that a
// sample would show if it weighed one. Nothing is written outside the
// samples' places either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include "surface/cores/sample_rows.h"
#include "surface/cores/processor.h"
#include "surface/cores/sampler.h"

namespace {

using Bytes = std::vector<uint8_t>;
using surface::PlaneView;

constexpr uint8_t kSentinel = 0xAA;
constexpr size_t kPage = 4096;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Fractions near 1: the Double below 1, and one that keeps its fraction
// under additions of whole pixels to a position up to 4096.
const double kNearOne = std::nextafter(1.0, 0.0), kNearOneKept = 1.0 - std::ldexp(1.0, -40);

// Sample counts: every count up to 40 (each vector tail), and longer ones.
std::vector<int32_t> Counts() {
    std::vector<int32_t> counts;
    for (int32_t n = 0; n <= 40; ++n) counts.push_back(n);
    for (int32_t n : {63, 100, 257, 700}) counts.push_back(n);
    return counts;
}

// Pages that may be read and written, between two that may not.
class GuardedPages {
public:
    explicit GuardedPages(size_t bytes) : pages_((bytes + kPage - 1) / kPage) {
        size_t total = (pages_ + 2) * kPage;
#ifdef _WIN32
        base_ = static_cast<uint8_t *>(VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (base_) {
            VirtualProtect(base_, kPage, PAGE_NOACCESS, &old);
            VirtualProtect(base_ + (pages_ + 1) * kPage, kPage, PAGE_NOACCESS, &old);
        }
#else
        void *p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t *>(p);
        if (base_) {
            mprotect(base_, kPage, PROT_NONE);
            mprotect(base_ + (pages_ + 1) * kPage, kPage, PROT_NONE);
        }
#endif
    }
    ~GuardedPages() {
        if (!base_) return;
#ifdef _WIN32
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, (pages_ + 2) * kPage);
#endif
    }
    GuardedPages(const GuardedPages &) = delete;
    GuardedPages &operator=(const GuardedPages &) = delete;

    uint8_t *begin() const { return base_ ? base_ + kPage : nullptr; }
    uint8_t *end() const { return base_ ? base_ + (pages_ + 1) * kPage : nullptr; }

private:
    size_t pages_;
    uint8_t *base_;
};

// How a view lays out the plane's pixels: a band's rows (step 3, the
// other planes' bytes of a pixel not held) or a plane buffer's (step 1);
// bytes after each row; rows bottom-up; the held bytes against the page
// after them or the page before them. Which of a pixel's three bytes is the
// plane's changes nothing: the held bytes run from it to the same byte of
// the row's last pixel.
struct Layout {
    size_t step, padding;
    bool bottomUp, againstEnd;
};
const Layout kLayouts[] = {
    {3, 0, true, true}, {3, 1, true, false}, {3, 2, false, true}, {3, 0, false, false},
    {1, 0, false, true}, {1, 0, true, false}, {1, 3, true, true}, {1, 1, false, false},
};

std::string Described(const Layout &l) {
    std::ostringstream text;
    text << "step " << l.step << ", " << l.padding << " bytes after rows, "
         << (l.bottomUp ? "bottom-up" : "top-down") << ", against the page " << (l.againstEnd ? "after" : "before");
    return text.str();
}

// Pixels [left, right) × [top, bottom) of a picture.
struct Box {
    int32_t left, top, right, bottom;
};

// A box of a w × h plane laid out as `layout` says, in pages kept for the
// test: the held bytes hold the plane's values, the other bytes between a
// step of 3's pixels random ones, and sentinels lie between the rows and
// around the held bytes up to the page that may not be read.
class HeldBox {
public:
    HeldBox(GuardedPages &pages, const Bytes &plane, int32_t w, Box box, const Layout &layout, std::mt19937 &random) {
        size_t span = Span(box, layout);
        ptrdiff_t stride = static_cast<ptrdiff_t>(Stride(box, layout));
        view_ = {nullptr, stride, layout.step, box.left, box.top, box.right, box.bottom};
        if (!pages.begin() || span + kMargin > static_cast<size_t>(pages.end() - pages.begin())) return;
        uint8_t *lowest = layout.againstEnd ? pages.end() - span : pages.begin();  // the lowest held byte
        uint8_t *from = layout.againstEnd ? lowest - kMargin : lowest;
        std::fill(from, from + span + kMargin, kSentinel);
        view_.first = lowest;
        size_t columns = static_cast<size_t>(std::max(box.right - box.left, 0));
        size_t rows = static_cast<size_t>(std::max(box.bottom - box.top, 0));
        if (columns == 0 || rows == 0) return;
        std::uniform_int_distribution<int> byte(0, 255);
        for (size_t r = 0; r < rows; ++r) {
            uint8_t *row = lowest + static_cast<ptrdiff_t>(layout.bottomUp ? rows - 1 - r : r) * stride;
            for (size_t i = 0; i + 1 < columns; ++i)  // the other planes' bytes between pixels
                for (size_t k = 1; k < layout.step; ++k) row[i * layout.step + k] = static_cast<uint8_t>(byte(random));
            const uint8_t *values = &plane[(static_cast<size_t>(box.top) + r) * static_cast<size_t>(w)];
            for (size_t i = 0; i < columns; ++i) row[i * layout.step] = values[static_cast<size_t>(box.left) + i];
        }
        view_.first = lowest + (layout.bottomUp ? static_cast<ptrdiff_t>(rows - 1) * stride : 0);
        view_.stride = layout.bottomUp ? -stride : stride;
    }

    const PlaneView &view() const { return view_; }
    bool ok() const { return view_.first != nullptr; }

private:
    static constexpr size_t kMargin = 64;  // sentinels on the side away from the page that may not be read

    static size_t Stride(Box box, const Layout &l) {
        return static_cast<size_t>(std::max(box.right - box.left, 0)) * l.step + l.padding;
    }
    // From the lowest held byte to the highest.
    static size_t Span(Box box, const Layout &l) {
        if (box.right <= box.left || box.bottom <= box.top) return 1;
        return static_cast<size_t>(box.bottom - box.top - 1) * Stride(box, l) +
               static_cast<size_t>(box.right - box.left - 1) * l.step + 1;
    }

    PlaneView view_;
};

Bytes RandomPlane(int32_t w, int32_t h, std::mt19937 &random) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes plane(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (uint8_t &v : plane) v = static_cast<uint8_t>(byte(random));
    return plane;
}

// The bounding box of the pixels samples at these positions weigh: each
// one's own pixel, the column after where its x has a fraction and the
// picture has that column, the row after likewise. Empty for none.
class Needed {
public:
    void Add(double x, double y, int32_t w, int32_t h) {
        if (!surface::Inside(x, w) || !surface::Inside(y, h)) return;
        surface::Split sx = surface::SplitAt(x), sy = surface::SplitAt(y);
        int32_t right = sx.f != 0.0 && sx.i + 1 < w ? sx.i + 2 : sx.i + 1;
        int32_t bottom = sy.f != 0.0 && sy.i + 1 < h ? sy.i + 2 : sy.i + 1;
        box_ = any_ ? Box{std::min(box_.left, sx.i), std::min(box_.top, sy.i), std::max(box_.right, right),
                          std::max(box_.bottom, bottom)}
                    : Box{sx.i, sy.i, right, bottom};
        any_ = true;
    }
    Box box() const { return any_ ? box_ : Box{0, 0, 0, 0}; }

private:
    Box box_ = {0, 0, 0, 0};
    bool any_ = false;
};

// What a view holds: the box the samples need, the whole picture, or a
// column and a row past it as well, as a buffer wider than its picture has.
enum class Held { Needed, Whole, Beyond };
const Held kHeld[] = {Held::Needed, Held::Whole, Held::Beyond};

Box BoxOf(Held held, const Box &needed, int32_t w, int32_t h) {
    return held == Held::Needed ? needed : held == Held::Whole ? Box{0, 0, w, h} : Box{0, 0, w + 1, h + 1};
}

const char *Described(Held held) {
    return held == Held::Needed ? "the box they need" : held == Held::Whole ? "the whole picture" : "past the picture";
}

// The picture at the top left of a buffer `w + 1` wide and a row higher.
Bytes PictureIn(const Bytes &buffer, int32_t w, int32_t h) {
    Bytes picture;
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
        auto row = buffer.begin() + static_cast<ptrdiff_t>(y * static_cast<size_t>(w + 1));
        picture.insert(picture.end(), row, row + w);
    }
    return picture;
}

enum class Form { SSE2, AVX2, Chosen };

std::string Name(Form form) { return form == Form::SSE2 ? "SSE2" : form == Form::AVX2 ? "AVX2" : "Chosen"; }

// `count` samples' places, `step` apart, with sentinels between and after.
Bytes Places(size_t count, size_t step) { return Bytes(count * step + 8, kSentinel); }

// The first difference between what was written and the expected samples
// at their places with the sentinels untouched, or "".
std::string Difference(const Bytes &expected, const Bytes &out, size_t step) {
    for (size_t i = 0; i < out.size(); ++i) {
        bool place = i % step == 0 && i / step < expected.size();
        uint8_t want = place ? expected[i / step] : kSentinel;
        if (out[i] != want) {
            std::ostringstream text;
            text << (place ? "sample " : "sentinel at byte ") << (place ? i / step : i) << ": " << int(out[i])
                 << " where " << int(want) << " was expected";
            return text.str();
        }
    }
    return "";
}

class SampleRows : public testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        if (GetParam() == Form::AVX2 && !surface::ProcessorRunsAVX2())
            GTEST_SKIP() << "this processor or system does not run AVX2; its form is not tried";
    }
};

// Grid rows. The columns start at x0 and advance by `step`; the picture is
// as wide as puts the last one `margin` columns from the right edge (0: in
// the last column, 1 in the one before, −1 outside).
struct Columns {
    double x0, step;
};
const Columns kColumns[] = {
    {0.0, 1.0},       // every fraction 0
    {0.25, 1.0},      // the same fraction
    {0.5, 0.5},       // every other fraction 0
    {kNearOneKept, 1.0},  // fractions near 1
    {3.1, 1.0 / 3.0}, // fractions reached by additions
    {1.7, 2.3},       // samples further apart than pixels
};

void GridRow(surface::GridColumns &columns, const PlaneView &view, int32_t w, int32_t h, double x0, double step,
             int32_t count, double y, Form form, uint8_t *out, size_t outStep) {
    double x = x0;
    for (int32_t first = 0; first < count; first += static_cast<int32_t>(surface::kGridColumns)) {
        size_t n = static_cast<size_t>(count - first);
        x = surface::SplitGridColumns(x, step, n, view, w, &columns);
        uint8_t *at = out + static_cast<size_t>(first) * outStep;
        switch (form) {
        case Form::SSE2: surface::sse2::SampleGridRow(view, h, columns, y, at, outStep); break;
        case Form::AVX2: surface::avx2::SampleGridRow(view, h, columns, y, at, outStep); break;
        case Form::Chosen: surface::SampleGridRow(view, h, columns, y, at, outStep); break;
        }
    }
}

TEST_P(SampleRows, GridRowsAreThoseOfTheSamplingRule) {
    std::mt19937 random(2112);
    static surface::GridColumns columns;
    GuardedPages pages(1 << 16);
    for (int32_t count : Counts())
        for (const Columns &c : kColumns)
            for (int32_t margin : {0, 1, -1}) {
                double last = c.x0;  // reached by the same additions as the columns
                for (int32_t i = 1; i < count; ++i) last = last + c.step;
                int32_t w = std::max(1, static_cast<int32_t>(last) + 1 + margin);
                const int32_t h = 5;
                Bytes buffer = RandomPlane(w + 1, h + 1, random), plane = PictureIn(buffer, w, h);
                // Rows: the first, one with fraction 0, two near 1, a half, the
                // last row itself and within it, above the first, and outside.
                const double ys[] = {0.0, 2.0, std::nextafter(2.0, 0.0), kNearOne, 2.5, h - 1.0, h - 0.5,
                                     -0.5, -1.0, h, kNaN};
                for (double y : ys)
                    for (Held what : kHeld)
                        for (const Layout &layout : kLayouts) {
                            Needed needed;
                            double x = c.x0;
                            for (int32_t i = 0; i < count; ++i, x = x + c.step) needed.Add(x, y, w, h);
                            HeldBox held(pages, buffer, w + 1, BoxOf(what, needed.box(), w, h), layout, random);
                            ASSERT_TRUE(held.ok());

                            Bytes expected;
                            x = c.x0;
                            for (int32_t i = 0; i < count; ++i, x = x + c.step)
                                expected.push_back(
                                    static_cast<uint8_t>(surface::BilinearSample(plane.data(), w, h, x, y)));
                            for (size_t outStep : {1, 3}) {
                                Bytes out = Places(static_cast<size_t>(count), outStep);
                                GridRow(columns, held.view(), w, h, c.x0, c.step, count, y, GetParam(), out.data(),
                                        outStep);
                                std::string fault = Difference(expected, out, outStep);
                                if (!fault.empty()) {
                                    ADD_FAILURE() << count << " columns from " << c.x0 << " by " << c.step << " in "
                                                  << w << " x " << h << " at y " << y
                                                  << ", " << Described(what) << ", " << Described(layout)
                                                  << ", out step " << outStep << ": " << fault;
                                    return;
                                }
                            }
                        }
            }
}

// Line runs: samples i in [from, from + count) of a line, through a view of
// the box those samples need, as a band of a line's box holds them.
struct Line {
    const char *what;
    int32_t w, h;
    surface::LineSamples line;  // its count is not used: the runs say which samples
};
const Line kLines[] = {
    {"rightwards", 50, 4, {0.0, 1.5, 1.0, 0.0, 0}},
    {"leftwards", 50, 4, {49.0, 2.0, -0.7, 0.0, 0}},
    {"downwards on the last column", 6, 60, {5.0, 0.0, 0.0, 0.9, 0}},
    {"upwards within the last column", 6, 60, {5.5, 59.0, 0.0, -0.8, 0}},
    {"along the last row", 60, 6, {0.0, 5.0, 0.6, 0.0, 0}},
    {"diagonal", 40, 40, {0.3, 0.2, 0.71, 0.69, 0}},
    {"diagonal up and left", 40, 40, {39.0, 39.0, -0.5, -0.5, 0}},
    {"steep", 9, 80, {1.0, 0.0, 0.09, 0.99, 0}},
    {"whole pixels", 50, 50, {0.0, 0.0, 1.0, 1.0, 0}},
    {"fractions near 1", 50, 3, {kNearOneKept, kNearOne, 1.0, 0.0, 0}},
    {"from just above 1 − 1 into the picture", 50, 3, {-0.75, -0.25, 0.5, 0.01, 0}},
    {"out through the right edge", 20, 5, {10.0, 1.0, 0.37, 0.01, 0}},
    {"out through the top edge", 5, 20, {2.0, 10.0, 0.1, -0.41, 0}},
    {"a start that is not a number", 20, 5, {kNaN, 1.0, 1.0, 0.0, 0}},
    {"a step that is not a number", 20, 5, {1.0, 1.0, kNaN, 0.0, 0}},
    {"an infinite step", 20, 5, {1.0, 1.0, 0.0, kInfinity, 0}},
    {"wholly outside", 20, 5, {-3.0, 7.0, 1.0, 0.0, 0}},
};

void LineRun(const surface::LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t w, int32_t h,
             Form form, uint8_t *out, size_t outStep) {
    switch (form) {
    case Form::SSE2: surface::sse2::SampleLineRun(line, from, to, view, w, h, out, outStep); break;
    case Form::AVX2: surface::avx2::SampleLineRun(line, from, to, view, w, h, out, outStep); break;
    case Form::Chosen: surface::SampleLineRun(line, from, to, view, w, h, out, outStep); break;
    }
}

TEST_P(SampleRows, LineRunsAreThoseOfTheSamplingRule) {
    std::mt19937 random(3311);
    GuardedPages pages(1 << 16);
    for (const Line &l : kLines) {
        Bytes buffer = RandomPlane(l.w + 1, l.h + 1, random), plane = PictureIn(buffer, l.w, l.h);
        for (int32_t count : Counts())
            for (int32_t from : {0, 1, 6})
                for (Held what : kHeld)
                    for (const Layout &layout : kLayouts) {
                        int32_t to = from + count;
                        Needed needed;
                        Bytes expected;
                        for (int32_t i = from; i < to; ++i) {
                            double x, y;
                            surface::LinePosition(l.line, i, &x, &y);
                            needed.Add(x, y, l.w, l.h);
                            expected.push_back(
                                static_cast<uint8_t>(surface::BilinearSample(plane.data(), l.w, l.h, x, y)));
                        }
                        HeldBox held(pages, buffer, l.w + 1, BoxOf(what, needed.box(), l.w, l.h), layout, random);
                        ASSERT_TRUE(held.ok());
                        for (size_t outStep : {1, 3}) {
                            Bytes out = Places(static_cast<size_t>(count), outStep);
                            LineRun(l.line, from, to, held.view(), l.w, l.h, GetParam(), out.data(), outStep);
                            std::string fault = Difference(expected, out, outStep);
                            if (!fault.empty()) {
                                ADD_FAILURE() << l.what << ", samples " << from << " to " << to
                                              << ", " << Described(what) << ", " << Described(layout)
                                              << ", out step " << outStep << ": " << fault;
                                return;
                            }
                        }
                    }
    }
}

// The columns' split, at Scale 1 from the middle of the view's first pixel:
// where a read of sixteen bytes from a four's first a's would leave the
// row, those reads stop; b of the view's last column counts 0 and is not
// read.
TEST(SampleRowsColumns, ReadsStopWhereTheyWouldLeaveTheRow) {
    static surface::GridColumns columns;
    const struct {
        size_t step;
        int32_t left, right, width;
        size_t windowed;
    } cases[] = {
        {3, 0, 10, 10, 8},   // bytes 0 to 15 and 12 to 27, the row's last
        {1, 0, 10, 10, 0},   // no sixteen bytes in the row
        {3, 0, 40, 40, 36},  // the fours from bytes 0, 12, … 96
        {1, 0, 40, 40, 28},  // from bytes 0, 4, … 24
        {3, 4, 5, 10, 0},    // one column
        {1, 2, 6, 10, 0},
    };
    for (const auto &c : cases) {
        PlaneView view = {nullptr, 100, c.step, c.left, 0, c.right, 1};
        size_t n = static_cast<size_t>(c.right - c.left);
        double after = surface::SplitGridColumns(c.left + 0.5, 1.0, n, view, c.width, &columns);
        std::ostringstream what;
        what << "step " << c.step << ", columns " << c.left << " to " << c.right;
        EXPECT_EQ(after, c.left + 0.5 + static_cast<double>(n)) << what.str();
        EXPECT_EQ(columns.windowed, c.windowed) << what.str();
        EXPECT_FALSE(columns.whole) << what.str();
        EXPECT_EQ(columns.fraction[n - 1], 0.0) << what.str();
        EXPECT_EQ(columns.next[n - 1], columns.offset[n - 1]) << what.str();
        if (n > 1) {
            EXPECT_EQ(columns.fraction[n - 2], 0.5) << what.str();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachForm, SampleRows, testing::Values(Form::SSE2, Form::AVX2, Form::Chosen),
                         [](const testing::TestParamInfo<Form> &info) { return Name(info.param); });

}  // namespace
