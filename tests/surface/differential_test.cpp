// The picture routines against the straightforward form they replace: each
// plane of the whole picture converted afresh through a bitmap of the
// screen's format, and every result computed from those planes as the
// routines' own descriptions say. Random pictures, positions, lines, scales,
// masks and opacities; every result identical.
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "surface/blending.h"
#include "surface/line_samples.h"
#include "surface/resampling_grid.h"
#include "surface/sampling.h"
#include "host/services.h"
#include "surface/pixel_buffers.h"
#include "tests/surface/surface_test.h"

namespace {

using st::Rgb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reference's picture: its planes, each from a conversion of its own.
struct Planes {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> plane[3];  // w × h bytes, top row first
};

Planes Convert(const void *picture) {
    Planes p;
    for (int k = 0; k < 3; ++k) {
        PictureDescription d{};
        HGLOBAL dib = surface::PictureToDIB(static_cast<REALpicture>(const_cast<void *>(picture)), 24, &d);
        if (!dib) return Planes{};
        std::vector<uint32_t> pixels = kt::DIBPixels(dib);
        GlobalFree(dib);
        p.w = d.width;
        p.h = d.height;
        for (uint32_t c : pixels) p.plane[k].push_back(static_cast<uint8_t>(c >> (16 - 8 * k)));
    }
    return p;
}

uint8_t At(const Planes &p, int k, int32_t x, int32_t y) {
    return p.plane[k][static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)];
}

int Sample(const Planes &p, int k, double x, double y) { return surface::BilinearSample(p.plane[k].data(), p.w, p.h, x, y); }

uint32_t PixelOf(const Planes &p, int32_t i) {
    return Rgb(p.plane[0][static_cast<size_t>(i)], p.plane[1][static_cast<size_t>(i)], p.plane[2][static_cast<size_t>(i)]);
}

// A result picture, or none, as "w x h" and its pixels.
struct Result {
    bool made = false;
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

Result Of(const kt::Owned &picture) {
    if (!picture) return {};
    return {true, rbhost::PictureWidth(picture.get()), rbhost::PictureHeight(picture.get()),
            rbhost::PicturePixels(picture.get())};
}

void ExpectSame(const Result &got, const Result &expected) {
    ASSERT_EQ(got.made, expected.made) << (expected.made ? "nil where a picture was expected" : "a picture where nil was");
    ASSERT_EQ(got.w, expected.w);
    ASSERT_EQ(got.h, expected.h);
    ASSERT_EQ(got.pixels.size(), expected.pixels.size());
    for (size_t i = 0; i < got.pixels.size(); ++i)
        ASSERT_EQ(got.pixels[i], expected.pixels[i])
            << "pixel (" << i % static_cast<size_t>(got.w) << ", " << i / static_cast<size_t>(got.w) << ") of " << got.w
            << " x " << got.h << std::hex << ": " << got.pixels[i] << " for " << expected.pixels[i];
}

// Run at each screen depth the platform can be given: 32 bits (a DIB section
// of what is read), 16 (the screen's format, what is read) and 8 (the
// screen's format, the whole picture).
class DifferentialTest : public st::SurfaceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        host::KeepResolver(&rbhost::Resolve);  // the reference's conversions reach the host as the library does
        rbhost::Knows("newMemoryBlock");
#ifndef _WIN32
        depth_ = std::make_unique<kt::ScreenDepth>(GetParam());
#endif
        // Under Windows the C runtime's first formatting of a Double keeps
        // blocks on the process heap, where global memory is counted.
        SCOPED_TRACE(std::to_string(0.5));
        st::SurfaceTest::SetUp();
    }
    void TearDown() override {
        st::SurfaceTest::TearDown();
#ifndef _WIN32
        depth_.reset();
#endif
    }

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int32_t Between(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    // Sides that pad their rows (odd widths), one pixel wide or high, and up
    // to a few hundred pixels.
    kt::Owned RandomPicture(int32_t w, int32_t h) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (uint32_t &p : pixels) p = static_cast<uint32_t>(random_()) & 0xFFFFFF;
        return kt::MakePicture(w, h, pixels);
    }
    std::vector<std::pair<int32_t, int32_t>> Sizes() {
        std::vector<std::pair<int32_t, int32_t>> sizes = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {3, 5}, {5, 3}, {301, 2}, {2, 257}};
        for (int i = 0; i < 6; ++i) sizes.push_back({Between(1, 40) * 2 + 1, Between(1, 60)});
        sizes.push_back({Between(150, 300), Between(150, 300)});
        return sizes;
    }
    // A position along a side of `side` pixels: anywhere, whole, the last, or just outside.
    double Coordinate(int32_t side) {
        switch (Between(0, 5)) {
            case 0: return static_cast<double>(Between(0, side - 1));
            case 1: return static_cast<double>(side - 1);
            case 2: return Between(0, 1) ? -0.001 : side - 1 + 0.001;
            default: return Uniform(0, side - 1);
        }
    }

    std::mt19937 random_{20261224};
#ifndef _WIN32
    std::unique_ptr<kt::ScreenDepth> depth_;
#endif
};

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Screen, DifferentialTest, ::testing::Values(32));  // Wine's screen
#else
INSTANTIATE_TEST_SUITE_P(Screen, DifferentialTest, ::testing::Values(32, 24, 16, 8));
#endif

TEST_P(DifferentialTest, ThePixelMatchesAtEveryKindOfPosition) {
    for (auto size : Sizes()) {
        kt::Owned picture = RandomPicture(size.first, size.second);
        Planes ref = Convert(picture.get());
        for (int i = 0; i < 40; ++i) {
            double x = Coordinate(ref.w), y = Coordinate(ref.h);
            SCOPED_TRACE(std::to_string(ref.w) + " x " + std::to_string(ref.h) + " at (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
            uint32_t expected = 0;
            if (!(x < 0 || x > ref.w - 1 || y < 0 || y > ref.h - 1)) {
                surface::Split sx = surface::SplitAt(x), sy = surface::SplitAt(y);
                for (int k = 0; k < 3; ++k)
                    expected = expected << 8 |
                               static_cast<uint32_t>(sx.f == 0 && sy.f == 0 ? At(ref, k, sx.i, sy.i) : Sample(ref, k, x, y));
            }
            EXPECT_EQ(st::OnPicture<uint32_t>(st::kGetPixel, picture.get(), x, y), expected);
        }
    }
}

TEST_P(DifferentialTest, LinesMatchInEveryDirection) {
    for (auto size : Sizes()) {
        kt::Owned picture = RandomPicture(size.first, size.second);
        Planes ref = Convert(picture.get());
        for (int i = 0; i < 24; ++i) {
            surface::Point from{Coordinate(ref.w), Coordinate(ref.h)}, to{Coordinate(ref.w), Coordinate(ref.h)};
            if (i % 8 == 0) to = from;
            double scale = i % 5 == 0 ? 1.0 : Uniform(0.05, 4.0);
            SCOPED_TRACE(std::to_string(ref.w) + " x " + std::to_string(ref.h) + ": (" + std::to_string(from.h) + ", " +
                         std::to_string(from.v) + ") to (" + std::to_string(to.h) + ", " + std::to_string(to.v) +
                         ") at " + std::to_string(scale));
            surface::LineSamples line;
            bool planned = surface::PlanLine({ref.w, ref.h}, from, to, scale, &line);
            int plane = Between(0, 2);
            std::vector<int> bytes;
            Result colours;
            if (planned) {
                colours.made = line.count > 0;
                colours.w = colours.made ? line.count : 0;
                colours.h = colours.made ? 1 : 0;
                for (int32_t s = 0; s < line.count; ++s) {
                    double x, y;
                    surface::LinePosition(line, s, &x, &y);
                    bytes.push_back(Sample(ref, plane, x, y));
                    colours.pixels.push_back(Rgb(Sample(ref, 0, x, y), Sample(ref, 1, x, y), Sample(ref, 2, x, y)));
                }
            }
            kt::Owned a = st::Point(from.h, from.v), b = st::Point(to.h, to.v);
            kt::Owned block = st::ObjectOf(st::kGetLineMemoryBlock, picture.get(), plane, a.as<void *>(), b.as<void *>(), scale);
            ASSERT_EQ(static_cast<bool>(block), planned);
            EXPECT_EQ(st::BlockValues(block), bytes);
            ExpectSame(Of(st::ObjectOf(st::kGetLinePicture, picture.get(), a.as<void *>(), b.as<void *>(), scale)), colours);
        }
    }
}

TEST_P(DifferentialTest, RegionsMatchAtEveryScale) {
    for (auto size : Sizes()) {
        kt::Owned picture = RandomPicture(size.first, size.second);
        Planes ref = Convert(picture.get());
        for (int i = 0; i < 16; ++i) {
            double l = Coordinate(ref.w), t = Coordinate(ref.h);
            double w = Uniform(0, std::min(40.0, ref.w - 1 - l + 0.5)), h = Uniform(0, std::min(40.0, ref.h - 1 - t + 0.5));
            if (i % 4 == 0) w = std::floor(w), h = std::floor(h);
            const double kScales[] = {1, 2, 0.5, 3, 10, 0.3};
            double scale = i < 6 ? kScales[i] : Uniform(0.1, 5.0);
            SCOPED_TRACE(std::to_string(ref.w) + " x " + std::to_string(ref.h) + ": " + std::to_string(l) + ", " +
                         std::to_string(t) + " + " + std::to_string(w) + " x " + std::to_string(h) + " at " +
                         std::to_string(scale));
            // The samples as the description places them, by repeated addition.
            surface::Grid grid;
            Result expected;
            if (surface::PlanGrid({ref.w, ref.h}, {l, t}, {w, h}, scale, &grid) && grid.columns > 0 && grid.rows > 0) {
                double step = 1.0 / scale;
                int32_t rows = 0, columns = 0;
                for (double y = t; t + h > y; y = y + step, ++rows) {
                    columns = 0;
                    for (double x = l; l + w > x; x = x + step, ++columns)
                        expected.pixels.push_back(Rgb(Sample(ref, 0, x, y), Sample(ref, 1, x, y), Sample(ref, 2, x, y)));
                }
                expected = {true, columns, rows, expected.pixels};
            }
            kt::Owned corner = st::Point(l, t), extent = st::Point(w, h);
            ExpectSame(Of(st::ObjectOf(st::kGetPicture, picture.get(), corner.as<void *>(), extent.as<void *>(), scale)),
                       expected);
        }
    }
}

TEST_P(DifferentialTest, PlanesAndChannelOrdersMatch) {
    for (auto size : Sizes()) {
        kt::Owned picture = RandomPicture(size.first, size.second);
        Planes ref = Convert(picture.get());
        int32_t n = ref.w * ref.h;
        SCOPED_TRACE(std::to_string(ref.w) + " x " + std::to_string(ref.h));
        for (int k = 0; k < 3; ++k) {
            std::vector<int> block(ref.plane[k].begin(), ref.plane[k].end());
            block.resize(static_cast<size_t>(((ref.w * 24 + 31) / 32) * 4 * ref.h), 0);  // what the host gave behind the plane
            EXPECT_EQ(st::BlockValues(st::ObjectOf(st::kGetPlaneMemoryBlock, picture.get(), k)), block) << "plane " << k;
            for (int bw = 0; bw < 2; ++bw) {
                Result expected{true, ref.w, ref.h, {}};
                for (int32_t i = 0; i < n; ++i) {
                    uint32_t v = ref.plane[k][static_cast<size_t>(i)];
                    expected.pixels.push_back(bw ? Rgb(v, v, v) : v << (16 - 8 * k));
                }
                ExpectSame(Of(st::ObjectOf(st::kGetPlanePicture, picture.get(), k, bw)), expected);
            }
        }
        for (int i = 0; i < 4; ++i) {
            int r = Between(0, 3), g = Between(0, 3), b = Between(0, 3);
            SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b));
            Result expected{true, ref.w, ref.h, {}};
            for (int32_t j = 0; j < n; ++j) {
                const int t[4] = {ref.plane[0][static_cast<size_t>(j)], ref.plane[1][static_cast<size_t>(j)],
                                  ref.plane[2][static_cast<size_t>(j)], 0};
                expected.pixels.push_back(Rgb(t[r], t[g], t[b]));
            }
            ExpectSame(Of(st::ObjectOf(st::kChangeRGBOrder, picture.get(), r, g, b)), expected);
        }
        Result swapped{true, ref.w, ref.h, {}};
        for (int32_t j = 0; j < n; ++j)
            swapped.pixels.push_back(Rgb(ref.plane[2][static_cast<size_t>(j)], ref.plane[1][static_cast<size_t>(j)],
                                         ref.plane[0][static_cast<size_t>(j)]));
        ExpectSame(Of(st::ObjectOf(st::kChangeRGBtoBGR, picture.get())), swapped);
    }
}

// The planes of pictures merged as their blocks lie: each a raster at the
// first picture's width from its first byte, the block's bytes behind the
// plane as the host made them (0 here), nil for a block too short.
TEST_P(DifferentialTest, MergedPicturesMatch) {
    std::vector<kt::Owned> pictures;
    std::vector<Planes> refs;
    for (auto size : Sizes()) {
        pictures.push_back(RandomPicture(size.first, size.second));
        refs.push_back(Convert(pictures.back().get()));
    }
    pictures.push_back(RandomPicture(refs[5].w, refs[5].h + 3));  // as wide as one of them, higher
    refs.push_back(Convert(pictures.back().get()));
    int count = static_cast<int>(pictures.size());
    for (int i = 0; i < 60; ++i) {
        int pick[3];
        for (int &p : pick) p = Between(-1, count - 1);
        if (i % 3 == 0) pick[1] = pick[2] = pick[0];
        if (i % 7 == 1) pick[1] = count - 1, pick[2] = 5;
        SCOPED_TRACE(std::to_string(pick[0]) + ", " + std::to_string(pick[1]) + ", " + std::to_string(pick[2]));
        const void *given[3];
        for (int k = 0; k < 3; ++k) given[k] = pick[k] < 0 ? nullptr : pictures[static_cast<size_t>(pick[k])].get();
        int first = pick[0] >= 0 ? pick[0] : pick[1] >= 0 ? pick[1] : pick[2];
        Result expected;
        if (first >= 0) {
            const Planes &size = refs[static_cast<size_t>(first)];
            int64_t n = static_cast<int64_t>(size.w) * size.h;
            expected = {true, size.w, size.h, std::vector<uint32_t>(static_cast<size_t>(n), 0)};
            for (int k = 0; k < 3 && expected.made; ++k) {
                if (pick[k] < 0) continue;
                const Planes &p = refs[static_cast<size_t>(pick[k])];
                std::vector<uint8_t> block = p.plane[k];
                block.resize(static_cast<size_t>(((p.w * 24 + 31) / 32) * 4 * p.h), 0);
                if (static_cast<int64_t>(block.size()) < n) expected = {};
                for (int64_t j = 0; j < n && expected.made; ++j)
                    expected.pixels[static_cast<size_t>(j)] |= static_cast<uint32_t>(block[static_cast<size_t>(j)]) << (16 - 8 * k);
            }
        }
        ExpectSame(Of(st::GlobalObject(st::kMergePlanePicture, given[0], given[1], given[2])), expected);
    }
}

TEST_P(DifferentialTest, DistributionsMatchWithinEveryArea) {
    for (auto size : Sizes()) {
        kt::Owned picture = RandomPicture(size.first, size.second);
        std::vector<uint32_t> marks(static_cast<size_t>(size.first) * static_cast<size_t>(size.second));
        for (uint32_t &m : marks) m = Between(0, 1) ? 0 : static_cast<uint32_t>(random_()) & 0xFFFFFF;
        kt::Owned area = kt::MakePicture(size.first, size.second, marks);
        Planes ref = Convert(picture.get()), selection = Convert(area.get());
        SCOPED_TRACE(std::to_string(ref.w) + " x " + std::to_string(ref.h));
        for (int k = 0; k < 3; ++k)
            for (const Planes *s : {&selection, &ref}) {
                uint32_t tally[256] = {};
                for (size_t j = 0; j < ref.plane[k].size(); ++j) tally[ref.plane[k][j]] += s->plane[k][j] == 0;
                std::vector<int> counts;
                for (uint32_t c : tally)
                    for (int byte = 0; byte < 4; ++byte) counts.push_back(static_cast<int>(c >> (8 * byte) & 0xFF));
                const void *given = s == &ref ? picture.get() : area.get();
                EXPECT_EQ(st::BlockValues(st::ObjectOf(st::kGetIntensityDistribution, picture.get(), k, given)), counts)
                    << "plane " << k << (s == &ref ? ", the picture as its own area" : "");
            }
    }
}

TEST_P(DifferentialTest, BlendsMatchThroughMasksAtEveryOpacity) {
    const double kOpacities[] = {0, 1, 0.5, 0.25, 0.3, -0.5, 1.5, kNaN, 1e-300};
    for (auto size : Sizes()) {
        kt::Owned receiver = RandomPicture(size.first, size.second), source = RandomPicture(size.first, size.second);
        kt::Owned mask = RandomPicture(size.first, size.second);
        Planes d = Convert(receiver.get()), s = Convert(source.get()), m = Convert(mask.get());
        for (double opacity : {kOpacities[Between(0, 8)], Uniform(0, 1)})
            for (int withMask = 0; withMask < 2; ++withMask) {
                SCOPED_TRACE(std::to_string(d.w) + " x " + std::to_string(d.h) + " at " + std::to_string(opacity) +
                             (withMask ? " through the mask" : ""));
                double o = opacity >= 0.0 && opacity <= 1.0 ? opacity : 1.0;
                Result expected{true, d.w, d.h, {}};
                for (size_t j = 0; j < d.plane[0].size(); ++j) {
                    int c[3];
                    for (int k = 0; k < 3; ++k) {
                        double dv = d.plane[k][j], sv = s.plane[k][j];
                        double w = withMask ? (255.0 - m.plane[k][j]) * o * surface::kOneOver255 : o;
                        double v = (sv - dv) * w + dv;
                        v = v > 255.0 ? 255.0 : v < 0.0 ? 0.0 : v;
                        c[k] = static_cast<int>(v);
                    }
                    expected.pixels.push_back(Rgb(c[0], c[1], c[2]));
                }
                kt::Owned got = withMask ? st::ObjectOf(st::kDrawPictureMaskOpacity, receiver.get(), source.get(),
                                                        mask.get(), opacity)
                                         : st::ObjectOf(st::kDrawPictureOpacity, receiver.get(), source.get(), opacity);
                ExpectSame(Of(got), expected);
            }
        // One picture in several parts: each part reads it as it is.
        Result self{true, d.w, d.h, {}};
        for (size_t j = 0; j < d.plane[0].size(); ++j) self.pixels.push_back(PixelOf(d, static_cast<int32_t>(j)));
        ExpectSame(Of(st::ObjectOf(st::kDrawPictureMaskOpacity, receiver.get(), receiver.get(), receiver.get(), 0.5)), self);
    }
}

}  // namespace
