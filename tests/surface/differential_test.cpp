// The picture routines against their straightforward form (tests/support's
// oracle): each plane of the whole picture converted afresh through a bitmap
// of the screen's format, and every result computed from those planes step by
// step. Random pictures, positions, lines, scales, regions, merges, areas,
// masks and opacities, and pictures a reader walks in short bands, with
// samples on the bands' edges; every result identical. Each test's results
// are summed up in a digest, written to a file for the builds to compare: the
// 32-bit and 64-bit Windows DLLs give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>

#include "surface/cores/bands.h"
#include "tests/support/oracle.h"
#include "tests/surface/surface_test.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reader's band height for a box `width` pixels wide (a whole picture,
// or the columns a grid or a line reads), the library's own rule; a box
// lower than that is one band. The pictures below are sized from it, so
// that they stay across the bands' edges whatever the rule.
using surface::BandRows;
constexpr int32_t kWidest = 32767, kWidestBand = BandRows(kWidest);
static_assert(kWidestBand > 2 && BandRows(1) > 32767, "bands of the widest picture short, of one pixel whole");

struct Size {
    int32_t w, h;
};

std::string Text(Size s) { return std::to_string(s.w) + " x " + std::to_string(s.h); }

// Pictures of many bands, on which a test makes fewer of the calls that do
// not differ in how they read.
bool Large(Size s) { return static_cast<int64_t>(s.w) * s.h > 100000; }

// A picture and what the oracle makes of it.
struct Case {
    kt::Owned picture;
    oracle::Planes ref;
};

// FNV-1a over every result the library gave a test, in the order given:
// nil or made, the size, the pixels or bytes.
struct Digest {
    uint64_t hash = 14695981039346656037u;
    long results = 0;
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211u;
    }
};
Digest digest;

void Record(const oracle::Picture &got) {
    ++digest.results;
    digest.Add(got.made, 1);
    digest.Add(static_cast<uint32_t>(got.width), 4);
    digest.Add(static_cast<uint32_t>(got.height), 4);
    for (uint32_t p : got.pixels) digest.Add(p, 4);
}

void Record(const std::vector<int> &bytes, bool made) {
    ++digest.results;
    digest.Add(made, 1);
    digest.Add(bytes.size(), 8);
    for (int b : bytes) digest.Add(static_cast<uint32_t>(b), 1);
}

uint32_t Recorded(uint32_t color) {
    ++digest.results;
    digest.Add(color, 4);
    return color;
}

// The digest of each test, as "NAME HASH RESULTS" a line, in the file the
// build names; the first test of the run starts it afresh.
void WriteDigest(const std::string &test) {
    static bool started = false;
    std::FILE *f = std::fopen(KAPREL_DIGESTS, started ? "a" : "w");
    if (!f) {
        ADD_FAILURE() << "cannot write " << KAPREL_DIGESTS;
        return;
    }
    started = true;
    std::fprintf(f, "%s %016llx %ld\n", test.c_str(), static_cast<unsigned long long>(digest.hash), digest.results);
    std::fclose(f);
    digest = Digest{};
}

oracle::Picture Of(const kt::Owned &picture) {
    if (!picture) return {};
    return {true, rbhost::PictureWidth(picture.get()), rbhost::PictureHeight(picture.get()),
            rbhost::PicturePixels(picture.get())};
}

void ExpectSame(const kt::Owned &library, const oracle::Picture &expected) {
    oracle::Picture got = Of(library);
    Record(got);
    ASSERT_EQ(got.made, expected.made) << (expected.made ? "nil where a picture was expected" : "a picture where nil was");
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    ASSERT_EQ(got.pixels.size(), expected.pixels.size());
    for (size_t i = 0; i < got.pixels.size(); ++i)
        ASSERT_EQ(got.pixels[i], expected.pixels[i])
            << "pixel (" << i % static_cast<size_t>(got.width) << ", " << i / static_cast<size_t>(got.width) << ") of "
            << got.width << " x " << got.height << std::hex << ": " << got.pixels[i] << " for " << expected.pixels[i];
}

void ExpectSame(const kt::Owned &library, const oracle::Block &expected) {
    ASSERT_EQ(static_cast<bool>(library), expected.made) << (expected.made ? "nil where a block was expected" : "a block where nil was");
    std::vector<int> got = st::BlockValues(library);
    Record(got, static_cast<bool>(library));
    ASSERT_EQ(got.size(), expected.bytes.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected.bytes[i]) << "byte " << i << " of " << got.size();
}

// Run at each screen depth the platform can be given: 32 and 24 bits (the
// screen holds 8 bits a channel), 16 (the screen's format, what is read) and
// 8 (the screen's format, the whole picture).
class DifferentialTest : public st::SurfaceTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        rbhost::Knows("newMemoryBlock");  // the service table, before the baseline
        st::SurfaceTest::SetUp();
        depth_.emplace(GetParam());  // once the library is loaded, to which the depth is told
    }
    void TearDown() override {
        depth_.reset();
        st::SurfaceTest::TearDown();
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        WriteDigest(std::string(test->test_suite_name()) + "." + test->name() + "@" + std::to_string(GetParam()));
    }

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    int32_t Between(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    // Every other picture is mostly of one colour, so that most samples sum
    // four equal neighbours, where a weight or a term out of order shows in
    // the truncation.
    kt::Owned RandomPicture(Size s) {
        std::vector<uint32_t> pixels(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
        const uint32_t kPlain[] = {0xFFFFFF, 0xFF8001, 0x01FE80, 0x7F7F7F};
        uint32_t plain = (pictures_++ % 2) ? kPlain[Between(0, 3)] : 0;
        for (uint32_t &p : pixels)
            p = plain && Between(0, 7) ? plain : static_cast<uint32_t>(random_()) & 0xFFFFFF;
        return kt::MakePicture(s.w, s.h, pixels);
    }
    Case RandomCase(Size s) {
        Case c{RandomPicture(s), {}};
        c.ref = oracle::Convert(c.picture.get());
        return c;
    }

    // Sides that pad their rows (odd widths), one pixel wide or high, and up
    // to a few hundred pixels: each one band.
    std::vector<Size> SmallSizes() {
        std::vector<Size> sizes = {{1, 1}, {1, 7}, {9, 1}, {2, 2}, {3, 5}, {5, 3}, {301, 2}, {2, 257}};
        for (int i = 0; i < 6; ++i) sizes.push_back({Between(1, 40) * 2 + 1, Between(1, 60)});
        sizes.push_back({Between(150, 300), Between(150, 300)});
        return sizes;
    }
    // Pictures a reader walks in bands of 10 and 21 rows: one row less than
    // a band, a band, one more, twice and one more, their rows padded by 3
    // and 2 bytes; and the widest and the tallest pictures of one pixel.
    // Bands are walked at 16 bits and above, and 24 bits reads as 32 does:
    // at 32 and 16 bits only, so that the test stays quick.
    std::vector<Size> BandSizes() {
        if (GetParam() != 32 && GetParam() != 16) return {};
        return {{kWidest, kWidestBand - 1}, {kWidest, kWidestBand},  {kWidest, kWidestBand + 1},
                {16382, 2 * BandRows(16382) + 1}, {kWidest, 1},           {1, 32767}};
    }
    std::vector<Size> AllSizes() {
        std::vector<Size> sizes = SmallSizes(), bands = BandSizes();
        sizes.insert(sizes.end(), bands.begin(), bands.end());
        return sizes;
    }

    // A position along a side of `side` pixels: anywhere, whole, the last, or just outside.
    double Coordinate(int32_t side) {
        const double kFractions[] = {0.01, 0.1, 0.3, 0.7, 0.99};
        switch (Between(0, 6)) {
            case 0: return static_cast<double>(Between(0, side - 1));
            case 1: return static_cast<double>(side - 1);
            case 2: return Between(0, 1) ? -0.001 : side - 1 + 0.001;
            case 3: return std::min(Between(0, side - 1) + kFractions[Between(0, 4)], side - 1.0);
            default: return Uniform(0, side - 1);
        }
    }
    // A row on or beside a band's edge of a picture `height` high: the last
    // row of a band, the first of the next, and between them, where a sample
    // reads both.
    double EdgeRow(int32_t width, int32_t height) {
        int32_t band = std::min(BandRows(width), height);
        int32_t edges = (height - 1) / band;
        if (edges == 0) return Coordinate(height);
        int32_t edge = band * Between(1, edges);
        const double kBeside[] = {-1.0, -0.5, -0.999, -1e-9, 0.0, 0.5};
        double y = edge + kBeside[Between(0, 5)];
        return std::min(y, height - 1.0);
    }

    void ExpectRegion(const Case &c, oracle::Point corner, oracle::Point extent, double scale) {
        SCOPED_TRACE(Text({c.ref.width, c.ref.height}) + ": " + std::to_string(corner.h) + ", " +
                     std::to_string(corner.v) + " + " + std::to_string(extent.h) + " x " + std::to_string(extent.v) +
                     " at " + std::to_string(scale));
        kt::Owned a = st::Point(corner.h, corner.v), b = st::Point(extent.h, extent.v);
        ExpectSame(st::ObjectOf(st::kGetPicture, c.picture.get(), a.as<void *>(), b.as<void *>(), scale),
                   oracle::GetPicture(c.ref, corner, extent, scale));
    }

    std::mt19937 random_{20261224};
    int pictures_ = 0;
    std::optional<kt::ScreenDepth> depth_;
};

INSTANTIATE_TEST_SUITE_P(Screen, DifferentialTest, ::testing::Values(32, 24, 16, 8));

TEST_P(DifferentialTest, ThePixelMatchesAtEveryKindOfPosition) {
    for (Size size : AllSizes()) {
        Case c = RandomCase(size);
        bool banded = size.w > 1000 || size.h > 1000;
        for (int i = 0; i < 40; ++i) {
            double x = Coordinate(size.w), y = banded && i % 2 ? EdgeRow(size.w, size.h) : Coordinate(size.h);
            SCOPED_TRACE(Text(size) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            EXPECT_EQ(Recorded(st::OnPicture<uint32_t>(st::kGetPixel, c.picture.get(), x, y)), oracle::GetPixel(c.ref, x, y));
        }
    }
}

TEST_P(DifferentialTest, LinesMatchInEveryDirection) {
    auto expectLine = [&](const Case &c, oracle::Point from, oracle::Point to, double scale, int plane) {
        SCOPED_TRACE(Text({c.ref.width, c.ref.height}) + ": (" + std::to_string(from.h) + ", " + std::to_string(from.v) +
                     ") to (" + std::to_string(to.h) + ", " + std::to_string(to.v) + ") at " + std::to_string(scale) +
                     ", plane " + std::to_string(plane));
        kt::Owned a = st::Point(from.h, from.v), b = st::Point(to.h, to.v);
        ExpectSame(st::ObjectOf(st::kGetLineMemoryBlock, c.picture.get(), plane, a.as<void *>(), b.as<void *>(), scale),
                   oracle::GetLineMemoryBlock(c.ref, plane, from, to, scale));
        ExpectSame(st::ObjectOf(st::kGetLinePicture, c.picture.get(), a.as<void *>(), b.as<void *>(), scale),
                   oracle::GetLinePicture(c.ref, from, to, scale));
    };
    for (Size size : SmallSizes()) {
        Case c = RandomCase(size);
        for (int i = 0; i < 24; ++i) {
            oracle::Point from{Coordinate(size.w), Coordinate(size.h)}, to{Coordinate(size.w), Coordinate(size.h)};
            if (i % 8 == 0) to = from;
            double scale = i % 5 == 0 ? 1.0 : Uniform(0.05, 4.0);
            expectLine(c, from, to, scale, Between(0, 2));
        }
    }
    // Lines across the bands, down and up, left and right, steep and flat,
    // along a band's edge and straight down a column; Scales that land
    // samples on the edges (1, 2) and between them.
    int several = 0;
    for (Size size : BandSizes()) {
        several += size.h > BandRows(size.w);
        Case c = RandomCase(size);
        double right = size.w - 1.0, bottom = size.h - 1.0;
        double x = std::floor(Uniform(0, right)), x2 = std::floor(Uniform(0, right));
        double edge = EdgeRow(size.w, size.h);
        const oracle::Point kEnds[][2] = {
            {{0, 0}, {right, bottom}},        {{right, bottom}, {0, 0}},         {{right, 0}, {0, bottom}},
            {{0, bottom}, {right, 0}},        {{x, 0}, {x, bottom}},             {{x, bottom}, {x, 0}},
            {{x, 0.5}, {x2, bottom}},         {{x2, bottom - 0.25}, {x, 0.25}},  {{0, edge}, {right, edge}},
            {{right, edge}, {0, edge}},       {{x, edge}, {std::min(x + 3, right), bottom}},
            {{x, 0}, {x2, edge}},             {{x2, edge}, {x, 0}},
        };
        for (const auto &ends : kEnds) {
            oracle::Point from = ends[0], to = ends[1];
            double length = std::hypot(to.h - from.h, to.v - from.v);
            // Long lines at Scales whose pictures the host can still build.
            double most = length > 0 ? std::min(4.0, 30000.0 / length) : 4.0;
            double scale = &ends - kEnds < 6 ? 1.0 + (&ends - kEnds) % 2 : Uniform(0.05, most);
            expectLine(c, from, to, std::min(scale, most), Between(0, 2));
        }
    }
    if (!BandSizes().empty()) {
        EXPECT_EQ(several, 2) << "pictures of several bands, one row past a band and two";
    }
}

TEST_P(DifferentialTest, RegionsMatchAtEveryScale) {
    const double kScales[] = {1, 2, 0.5, 3, 10, 0.3};
    for (Size size : SmallSizes()) {
        Case c = RandomCase(size);
        for (int i = 0; i < 16; ++i) {
            double l = Coordinate(size.w), t = Coordinate(size.h);
            double w = Uniform(0, std::min(40.0, size.w - 1 - l + 0.5)), h = Uniform(0, std::min(40.0, size.h - 1 - t + 0.5));
            if (i % 4 == 0) w = std::floor(w), h = std::floor(h);
            double scale = i < 6 ? kScales[i] : Uniform(0.1, 5.0);
            ExpectRegion(c, {l, t}, {w, h}, scale);
        }
    }
    // Narrow grids at the left and the right of the widest pictures, each
    // read as one band, and the largest region of the picture.
    for (Size size : BandSizes()) {
        Case c = RandomCase(size);
        double right = size.w - 1.0, bottom = size.h - 1.0;
        for (int i = 0; i < 4; ++i) {
            double t = Coordinate(size.h), h = std::min(bottom - t, Uniform(0, 30));
            double w = std::min(right, i % 2 ? 40.0 : Uniform(0, 40));
            double l = i < 2 ? 0.0 : right - w;
            ExpectRegion(c, {l, t}, {w, h}, kScales[i + 1]);
        }
        ExpectRegion(c, {0, 0}, {right, bottom}, 1.0);
    }
}

// The pixels a grid reads along one side, as the library reads its box: from
// the first sample's pixel to the last pixel a sample reads, the samples
// reached by repeated addition.
struct Reach {
    int32_t first, count;
};
Reach GridReach(double from, double extent, double step, int32_t side) {
    double last = from;
    for (double x = from; from + extent > x; x = x + step) last = x;
    int32_t first = static_cast<int32_t>(from), end = static_cast<int32_t>(last);
    if (last != end && end + 1 < side) ++end;
    return {first, end - first + 1};
}

// A grid as the library walks it: its box's rows in bands of BandRows(the
// box's width) rows, each band starting on the last row of the one before.
struct GridBands {
    int32_t top, rows, height;  // the box's first row and height, the band's rows
    // The rows that end one band and start the next.
    std::vector<int32_t> Edges() const {
        std::vector<int32_t> edges;
        for (int32_t edge = top + rows - 1; rows > 1 && edge + 1 < top + height; edge += rows - 1) edges.push_back(edge);
        return edges;
    }
};
GridBands BandsOf(Size size, oracle::Point corner, oracle::Point extent, double scale) {
    double step = 1.0 / scale;
    Reach across = GridReach(corner.h, extent.h, step, size.w), down = GridReach(corner.v, extent.v, step, size.h);
    return {down.first, std::min(BandRows(across.count), down.count), down.count};
}

// The grid's samples between an edge's row and the row below it: those whose
// four neighbours lie in two bands.
int SamplesAcrossEdges(const GridBands &bands, double top, double height, double step) {
    std::vector<int32_t> edges = bands.Edges();
    int across = 0;
    for (double y = top; top + height > y; y = y + step) {
        int32_t row = static_cast<int32_t>(y);
        across += y != row && std::find(edges.begin(), edges.end(), row) != edges.end();
    }
    return across;
}

// Grids over several bands of pictures whose bands are short (10 and 21
// rows at their full width, 116 at a few thousand pixels), at Scales other
// than 1 and from fractional corners, so that rows of samples fall between
// the last row of a band and the first row below it; the band height taken
// from the width of the box a grid reads, as the library takes it. Each
// region is kept only once a sample sits across an edge.
TEST_P(DifferentialTest, RegionsAcrossBandsMatchBetweenPixels) {
    if (BandSizes().empty()) return;
    const Size kSizes[] = {{kWidest, 4 * kWidestBand}, {16382, 3 * BandRows(16382) + 5}, {3001, 3 * BandRows(3001) + 7}};
    // The share of the picture's width a grid spans, and its Scale.
    const struct {
        double width, scale;
    } kGrids[] = {{1.0, 0.5}, {1.0, 1.5}, {0.5, 2.0}, {0.9, 0.3}, {0.6, 0}};  // 0: a Scale drawn at random
    constexpr double kMostSamples = 1e6;  // a region's, to keep the test quick under ASan and Wine
    for (Size size : kSizes) {
        Case c = RandomCase(size);
        double right = size.w - 1.0, bottom = size.h - 1.0;
        int across = 0;
        for (size_t i = 0; i < std::size(kGrids); ++i) {
            double scale = kGrids[i].scale > 0 ? kGrids[i].scale : Uniform(0.2, 2.0), step = 1.0 / scale;
            double w = std::floor(right * kGrids[i].width) - Uniform(0, 1);
            double l = i % 3 == 0 ? Uniform(0, right - w) : i % 3 == 1 ? right - w : 0.0;
            if (i % 3 == 2 && w < right - 1) l = Uniform(0, 1);  // a fractional left edge too
            oracle::Point corner{}, extent{};
            GridBands bands{};
            int between = 0;
            for (int tries = 0; tries < 40 && between == 0; ++tries) {
                // A box of about two and a half bands, fewer rows where that
                // would mean too many samples but always one edge, from a
                // fractional top.
                int32_t band = BandRows(GridReach(l, w, step, size.w).count);
                double h = std::max(band + 1.5, std::min(2.5 * band, kMostSamples / (w * scale * scale)));
                double t = Uniform(0, std::max(0.0, bottom - h));
                h = std::min(h, bottom - t);
                corner = {l, t}, extent = {w, h};
                bands = BandsOf(size, corner, extent, scale);
                between = SamplesAcrossEdges(bands, t, h, step);
            }
            across += between;
            SCOPED_TRACE("bands of " + std::to_string(bands.rows) + " rows from row " + std::to_string(bands.top) +
                         ", " + std::to_string(bands.Edges().size()) + " edges, " + std::to_string(between) +
                         " rows of samples across them");
            ExpectRegion(c, corner, extent, scale);
        }
        EXPECT_GT(across, 0) << Text(size) << ": no sample across a band's edge";
    }
}

TEST_P(DifferentialTest, PlanesAndChannelOrdersMatch) {
    for (Size size : AllSizes()) {
        Case c = RandomCase(size);
        SCOPED_TRACE(Text(size));
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("plane " + std::to_string(k));
            ExpectSame(st::ObjectOf(st::kGetPlaneMemoryBlock, c.picture.get(), k), oracle::GetPlaneMemoryBlock(c.ref, k));
            for (int bw = 0; bw < 2; ++bw)
                if (!Large(size) || bw == k % 2)
                    ExpectSame(st::ObjectOf(st::kGetPlanePicture, c.picture.get(), k, bw), oracle::GetPlanePicture(c.ref, k, bw));
        }
        for (int i = 0; i < (Large(size) ? 1 : 4); ++i) {
            int r = Between(0, 3), g = Between(0, 3), b = Between(0, 3);
            SCOPED_TRACE(std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b));
            ExpectSame(st::ObjectOf(st::kChangeRGBOrder, c.picture.get(), r, g, b), oracle::ChangeRGBOrder(c.ref, r, g, b));
        }
        ExpectSame(st::ObjectOf(st::kChangeRGBtoBGR, c.picture.get()), oracle::ChangeRGBtoBGR(c.ref));
    }
}

// The planes of pictures merged as their blocks lie: each a raster at the
// first picture's width from its first byte, the block's bytes behind the
// plane as the host made them, nil for a block too short.
TEST_P(DifferentialTest, MergedPicturesMatch) {
    auto expectMerge = [&](const std::vector<Case> &cases, const int pick[3]) {
        SCOPED_TRACE(std::to_string(pick[0]) + ", " + std::to_string(pick[1]) + ", " + std::to_string(pick[2]));
        const void *given[3] = {};
        const oracle::Planes nil;
        const oracle::Planes *refs[3] = {&nil, &nil, &nil};
        for (int k = 0; k < 3; ++k)
            if (pick[k] >= 0) {
                given[k] = cases[static_cast<size_t>(pick[k])].picture.get();
                refs[k] = &cases[static_cast<size_t>(pick[k])].ref;
            }
        ExpectSame(st::GlobalObject(st::kMergePlanePicture, given[0], given[1], given[2]),
                   oracle::MergePlanePicture(*refs[0], *refs[1], *refs[2]));
    };
    std::vector<Case> cases;
    for (Size size : SmallSizes()) cases.push_back(RandomCase(size));
    cases.push_back(RandomCase({cases[5].ref.width, cases[5].ref.height + 3}));  // as wide as one of them, higher
    int count = static_cast<int>(cases.size());
    for (int i = 0; i < 60; ++i) {
        int pick[3];
        for (int &p : pick) p = Between(-1, count - 1);
        if (i % 3 == 0) pick[1] = pick[2] = pick[0];
        if (i % 7 == 1) pick[1] = count - 1, pick[2] = 5;
        expectMerge(cases, pick);
    }
    // Pictures of bands of different heights read in step, one of them
    // passed twice or three times, and one lower than the first.
    std::vector<Case> banded;
    for (Size size : BandSizes().empty() ? std::vector<Size>{}
                                         : std::vector<Size>{{16382, 2 * BandRows(16382) + 1}, {12345, 2 * BandRows(12345) + 1},
                                                             {kWidest, kWidestBand + 1}, {16382, 2 * BandRows(16382) + 3}})
        banded.push_back(RandomCase(size));
    if (banded.empty()) return;
    const int kPicks[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 3}, {0, 0, 0}, {0, 3, 0}, {3, 0, 3},
                             {-1, 2, 2}, {1, -1, 1}, {2, 3, -1}, {0, 2, 1}};
    for (const auto &pick : kPicks) expectMerge(banded, pick);
}

// Pictures merged from blocks: longer than the picture needs, one byte too
// short (nil), nil blocks (0 in their channel), one block in several slots.
TEST_P(DifferentialTest, MergedBlocksMatch) {
    for (Size size : SmallSizes()) {
        size_t n = static_cast<size_t>(size.w) * static_cast<size_t>(size.h);
        std::vector<oracle::Block> refs;
        std::vector<kt::Owned> blocks;
        for (int i = 0; i < 4; ++i) {
            size_t length = i == 3 ? n - 1 : n + static_cast<size_t>(Between(0, 1) * Between(1, 9));
            oracle::Block ref{true, {}};
            std::string bytes;
            for (size_t j = 0; j < length; ++j) {
                ref.bytes.push_back(static_cast<uint8_t>(random_()));
                bytes.push_back(static_cast<char>(ref.bytes.back()));
            }
            refs.push_back(ref);
            blocks.emplace_back(rbhost::NewMemoryBlock(bytes));
        }
        for (int i = 0; i < 12; ++i) {
            int pick[3];
            for (int &p : pick) p = i < 4 ? i % 3 : Between(-1, 3);
            SCOPED_TRACE(Text(size) + ": blocks " + std::to_string(pick[0]) + ", " + std::to_string(pick[1]) + ", " +
                         std::to_string(pick[2]));
            void *given[3] = {};
            const oracle::Block *ref[3] = {};
            for (int k = 0; k < 3; ++k)
                if (pick[k] >= 0) {
                    given[k] = blocks[static_cast<size_t>(pick[k])].as<void *>();
                    ref[k] = &refs[static_cast<size_t>(pick[k])];
                }
            ExpectSame(st::GlobalObject(st::kMergePlaneMemoryBlock, size.w, size.h, given[0], given[1], given[2]),
                       oracle::MergePlaneMemoryBlock(size.w, size.h, ref[0], ref[1], ref[2]));
        }
    }
}

TEST_P(DifferentialTest, DistributionsMatchWithinEveryArea) {
    for (Size size : AllSizes()) {
        Case c = RandomCase(size);
        std::vector<uint32_t> marks(static_cast<size_t>(size.w) * static_cast<size_t>(size.h));
        for (uint32_t &m : marks) m = Between(0, 1) ? 0 : static_cast<uint32_t>(random_()) & 0xFFFFFF;
        Case area{kt::MakePicture(size.w, size.h, marks), {}};
        area.ref = oracle::Convert(area.picture.get());
        SCOPED_TRACE(Text(size));
        for (int k = 0; k < 3; ++k)
            for (const Case *a : {&area, &c}) {
                SCOPED_TRACE("plane " + std::to_string(k) + (a == &c ? ", the picture as its own area" : ""));
                ExpectSame(st::ObjectOf(st::kGetIntensityDistribution, c.picture.get(), k, a->picture.get()),
                           oracle::GetIntensityDistribution(c.ref, k, a->ref));
            }
    }
}

TEST_P(DifferentialTest, BlendsMatchThroughMasksAtEveryOpacity) {
    const double kOpacities[] = {0, 1, 0.5, 0.25, 0.3, -0.5, 1.5, kNaN, 1e-300};
    for (Size size : AllSizes()) {
        Case receiver = RandomCase(size), source = RandomCase(size), mask = RandomCase(size);
        // Three pictures, and one picture in several roles: each reads it as it is.
        const Case *const kRoles[][3] = {{&receiver, &source, &mask},   {&receiver, &source, nullptr},
                                         {&receiver, &receiver, &mask}, {&receiver, &source, &source},
                                         {&receiver, &source, &receiver}, {&source, &source, &source}};
        for (const auto &roles : kRoles) {
            double opacity = roles[2] == &mask ? Uniform(0, 1) : kOpacities[Between(0, 8)];
            SCOPED_TRACE(Text(size) + " at " + std::to_string(opacity) + ", roles " +
                         std::to_string(&roles - kRoles));
            const void *m = roles[2] ? roles[2]->picture.get() : nullptr;
            const oracle::Planes nil;
            const oracle::Planes &mr = roles[2] ? roles[2]->ref : nil;
            ExpectSame(st::ObjectOf(st::kDrawPictureMaskOpacity, roles[0]->picture.get(), roles[1]->picture.get(), m,
                                    opacity),
                       oracle::BlendPictures(roles[0]->ref, roles[1]->ref, mr, opacity));
            if (Large(size)) continue;  // the other overloads on the small pictures
            if (roles[2])
                ExpectSame(st::ObjectOf(st::kDrawPictureMask, roles[0]->picture.get(), roles[1]->picture.get(), m),
                           oracle::BlendPictures(roles[0]->ref, roles[1]->ref, mr, 1.0));
            else
                ExpectSame(st::ObjectOf(st::kDrawPictureOpacity, roles[0]->picture.get(), roles[1]->picture.get(),
                                        opacity),
                           oracle::BlendPictures(roles[0]->ref, roles[1]->ref, nil, opacity));
        }
    }
}

}  // namespace
