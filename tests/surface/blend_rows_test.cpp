// The two forms of the blend rows, SSE2 and AVX2, give the same bits on the
// same inputs, write nothing outside their rows, and the run-time choice runs
// the one it should; the library's blends and resampled pictures are those
// of the SSE2 form and of the sampling rule, whichever form it runs.
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "surface/cores/blend_rows.h"
#include "surface/cores/processor.h"
#include "surface/cores/sampler.h"
#include "tests/surface/surface_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kSentinel = 0xAA;
constexpr size_t kMargin = 16;  // sentinels after each row, more than a vector's worth

// Row lengths: every length up to 40 (each vector tail), and longer odd ones.
std::vector<size_t> Lengths() {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40; ++n) lengths.push_back(n);
    for (size_t n : {63, 255, 513, 1001, 12289}) lengths.push_back(n);
    return lengths;
}

// Where a row starts past the buffer's first byte: aligned and not.
const size_t kOffsets[] = {0, 1, 3};

// How a row's bytes are made.
enum class Fill { Random, Zeros, Full, Alternating };
const Fill kFills[] = {Fill::Random, Fill::Zeros, Fill::Full, Fill::Alternating};

// 0 and 255 in turn, from 0 or from 255 by `phase`, so that two rows of
// opposite phases differ by 255 everywhere.
Bytes Values(Fill fill, size_t count, std::mt19937 &random, int phase) {
    Bytes values(count);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = 0; i < count; ++i) {
        switch (fill) {
        case Fill::Random: values[i] = static_cast<uint8_t>(byte(random)); break;
        case Fill::Zeros: values[i] = 0; break;
        case Fill::Full: values[i] = 255; break;
        case Fill::Alternating: values[i] = (i + static_cast<size_t>(phase)) % 2 ? 255 : 0; break;
        }
    }
    return values;
}

// `values` at `offset` in a buffer of sentinels.
Bytes Padded(const Bytes &values, size_t offset) {
    Bytes buffer(offset, kSentinel);
    buffer.insert(buffer.end(), values.begin(), values.end());
    buffer.insert(buffer.end(), kMargin, kSentinel);
    return buffer;
}

// Weights and opacities: the limits, a half, the normal Doubles nearest to 0
// and 1, and a few drawn at random. None is a denormal.
std::vector<double> Weights(std::mt19937 &random) {
    std::vector<double> weights = {0.0, 1.0, 0.5, 0.3, DBL_MIN, 1e-9, std::nextafter(1.0, 0.0), 1.0 - 1e-9, 0.25};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 4; ++i) weights.push_back(unit(random));
    return weights;
}

// A row's work in each form, on the `count` bytes at out: each form
// directly, and the one BlendRow or BlendMaskedRow chooses.
using RowWork = std::function<void(uint8_t *out, size_t count)>;
struct RowForms {
    RowWork sse2, avx2, chosen;
};
enum class Form { SSE2, AVX2, Chosen };

// The buffer after the form ran on the row; the sentinels around it are
// checked by the comparison with the SSE2 form's buffer, and that one here.
Bytes RunRow(Form form, const RowForms &forms, const Bytes &start, size_t offset, size_t count) {
    Bytes buffer = start;
    uint8_t *out = buffer.data() + offset;
    switch (form) {
    case Form::SSE2: forms.sse2(out, count); break;
    case Form::AVX2: forms.avx2(out, count); break;
    case Form::Chosen: forms.chosen(out, count); break;
    }
    return buffer;
}

// Runs every form on the same row and compares them with the SSE2 form, bit
// for bit, the sentinels around the row included. False on the first
// difference, which it reports.
bool SameInEveryForm(const RowForms &forms, const Bytes &start, size_t offset, size_t count, const std::string &what) {
    Bytes expected = RunRow(Form::SSE2, forms, start, offset, count);
    Bytes around = start;
    std::copy(expected.begin() + static_cast<std::ptrdiff_t>(offset),
              expected.begin() + static_cast<std::ptrdiff_t>(offset + count),
              around.begin() + static_cast<std::ptrdiff_t>(offset));
    ::testing::AssertionResult same = kt::SameItems(around, expected);
    if (!same) {
        ADD_FAILURE() << what << ": the SSE2 form wrote outside its row, " << same.message();
        return false;
    }
    const struct {
        Form form;
        const char *name;
    } others[] = {{Form::AVX2, "the AVX2 form"}, {Form::Chosen, "the chosen form"}};
    for (const auto &f : others) {
        if (f.form == Form::AVX2 && !surface::ProcessorRunsAVX2()) continue;
        same = kt::SameItems(expected, RunRow(f.form, forms, start, offset, count));
        if (!same) {
            ADD_FAILURE() << what << ": " << f.name << " against the SSE2 form, " << same.message();
            return false;
        }
    }
    return true;
}

std::string Described(size_t count, size_t offset, int fill, double weight) {
    std::ostringstream text;
    text.precision(17);
    text << count << " bytes at offset " << offset << ", fill " << fill << ", weight " << weight;
    return text.str();
}

TEST(ExactRows, BlendRowsAreTheSameInEveryForm) {
    std::mt19937 random(20261224);
    for (size_t count : Lengths())
        for (Fill fill : kFills) {
            Bytes dest = Values(fill, count, random, 0), source = Values(fill, count, random, 1);
            if (fill == Fill::Zeros) source = Values(Fill::Full, count, random, 0);
            for (double weight : Weights(random))
                for (size_t offset : kOffsets) {
                    Bytes from = Padded(source, offset);
                    const uint8_t *s = from.data() + offset;
                    RowForms forms = {
                        [&](uint8_t *out, size_t n) { surface::sse2::BlendRow(out, s, n, weight); },
                        [&](uint8_t *out, size_t n) { surface::avx2::BlendRow(out, s, n, weight); },
                        [&](uint8_t *out, size_t n) { surface::BlendRow(out, s, n, weight); }};
                    if (!SameInEveryForm(forms, Padded(dest, offset), offset, count,
                                         Described(count, offset, static_cast<int>(fill), weight)))
                        return;
                }
        }
}

TEST(ExactRows, MaskedBlendRowsAreTheSameInEveryForm) {
    std::mt19937 random(1224);
    for (size_t count : Lengths())
        for (Fill fill : kFills)
            for (Fill maskFill : kFills) {
                Bytes dest = Values(fill, count, random, 0), source = Values(fill, count, random, 1);
                if (fill == Fill::Zeros) source = Values(Fill::Full, count, random, 0);
                Bytes mask = Values(maskFill, count, random, 0);
                for (double opacity : Weights(random))
                    for (size_t offset : kOffsets) {
                        Bytes from = Padded(source, offset), through = Padded(mask, offset);
                        const uint8_t *s = from.data() + offset, *m = through.data() + offset;
                        RowForms forms = {
                            [&](uint8_t *out, size_t n) { surface::sse2::BlendMaskedRow(out, s, m, n, opacity); },
                            [&](uint8_t *out, size_t n) { surface::avx2::BlendMaskedRow(out, s, m, n, opacity); },
                            [&](uint8_t *out, size_t n) { surface::BlendMaskedRow(out, s, m, n, opacity); }};
                        std::string what = Described(count, offset, static_cast<int>(fill), opacity) + ", mask fill " +
                                           std::to_string(static_cast<int>(maskFill));
                        if (!SameInEveryForm(forms, Padded(dest, offset), offset, count, what)) return;
                    }
            }
}

// Through the library, which runs the form the processor allows.
using RowsThroughTheLibrary = st::SurfaceTest;

uint32_t Pixel(const uint8_t *rgb) { return st::Rgb(rgb[0], rgb[1], rgb[2]); }

// A picture's pixels as bytes, red, green and blue.
Bytes Channels(const std::vector<uint32_t> &pixels) {
    Bytes bytes;
    for (uint32_t p : pixels)
        for (int shift : {16, 8, 0}) bytes.push_back(static_cast<uint8_t>(p >> shift));
    return bytes;
}

std::vector<uint32_t> RandomPixels(int32_t w, int32_t h, std::mt19937 &random) {
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (uint32_t &p : pixels) p = colour(random);
    return pixels;
}

TEST_F(RowsThroughTheLibrary, BlendsAreThoseOfTheSSE2Rows) {
    std::mt19937 random(7);
    const struct {
        int32_t w, h;
    } sizes[] = {{1, 1}, {3, 2}, {7, 3}, {33, 5}, {101, 4}};
    for (const auto &size : sizes)
        for (double opacity : {0.0, 1.0, 0.37, std::nextafter(1.0, 0.0)})
            for (bool masked : {false, true}) {
                std::vector<uint32_t> r = RandomPixels(size.w, size.h, random);
                std::vector<uint32_t> s = RandomPixels(size.w, size.h, random), m = RandomPixels(size.w, size.h, random);
                kt::Owned receiver = kt::MakePicture(size.w, size.h, r), source = kt::MakePicture(size.w, size.h, s);
                kt::Owned mask = masked ? kt::MakePicture(size.w, size.h, m) : kt::Owned();
                kt::Owned blend = st::ObjectOf(st::kDrawPictureMaskOpacity, receiver.get(), source.as<void *>(),
                                               mask.as<void *>(), opacity);
                ASSERT_TRUE(blend);

                Bytes dest = Channels(r), from = Channels(s), through = Channels(m);
                if (masked)
                    surface::sse2::BlendMaskedRow(dest.data(), from.data(), through.data(), dest.size(), opacity);
                else
                    surface::sse2::BlendRow(dest.data(), from.data(), dest.size(), opacity);
                std::vector<uint32_t> expected;
                for (size_t i = 0; i < dest.size(); i += 3) expected.push_back(Pixel(&dest[i]));
                EXPECT_EQ(st::Shape(blend), st::Shape(size.w, size.h, expected))
                    << size.w << " x " << size.h << " at " << opacity << (masked ? " with a mask" : "");
            }
}

TEST_F(RowsThroughTheLibrary, ResampledPicturesAreThoseOfTheSamplingRule) {
    std::mt19937 random(11);
    const struct {
        int32_t w, h;
    } sizes[] = {{2, 2}, {5, 3}, {37, 6}, {64, 9}};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const auto &size : sizes)
        for (double scale : {1.0, 0.5, 2.0, 3.0, 10.0, 0.7 + 5 * unit(random)}) {
            std::vector<uint32_t> pixels = RandomPixels(size.w, size.h, random);
            kt::Owned picture = kt::MakePicture(size.w, size.h, pixels);
            double right = size.w - 1, bottom = size.h - 1;
            double l = unit(random) * right / 2, t = unit(random) * bottom / 2;
            double w = unit(random) * (right - l), h = unit(random) * (bottom - t);
            if (scale == 1.0) l = 0, t = 0, w = right, h = bottom;  // the largest rectangle
            kt::Owned leftTop = st::Point(l, t), extent = st::Point(w, h);
            kt::Owned region =
                st::ObjectOf(st::kGetPicture, picture.get(), leftTop.as<void *>(), extent.as<void *>(), scale);

            // The sampling rule at each sample, the columns and rows reached by additions.
            Bytes planes[3];
            for (int k = 0; k < 3; ++k)
                for (uint32_t p : pixels) planes[k].push_back(static_cast<uint8_t>(p >> (16 - 8 * k)));
            double step = 1.0 / scale;
            int32_t columns = 0, rows = 0;
            std::vector<uint32_t> expected;
            for (double y = t; t + h > y; y = y + step, ++rows) {
                columns = 0;
                for (double x = l; l + w > x; x = x + step, ++columns) {
                    uint8_t rgb[3];
                    for (int k = 0; k < 3; ++k)
                        rgb[k] = static_cast<uint8_t>(surface::BilinearSample(planes[k].data(), size.w, size.h, x, y));
                    expected.push_back(Pixel(rgb));
                }
            }
            std::ostringstream what;
            what.precision(17);
            what << size.w << " x " << size.h << ", (" << l << ", " << t << ") and (" << w << ", " << h << ") at "
                 << scale;
            if (columns == 0 || rows == 0) EXPECT_FALSE(region) << what.str();
            else EXPECT_EQ(st::Shape(region), st::Shape(columns, rows, expected)) << what.str();
        }
}

}  // namespace
