// The members' arithmetic, white-box: Booleans and 16-bit values as
// QuickTime takes them, the clamps, the box and whole seconds, at the edges
// where a bare cast or a 32-bit sum or division would go wrong.
#include <limits>

#include "movie/values.h"
#include "tests/support/harness.h"

namespace {

// Feeds edge values through the movie conversion functions and compares the results for equality.
// Each test keeps its own table of rows and loops over it, so a new edge case is one more row. The
// limits, NaN and infinity below serve those tables, and the input is streamed or traced so that a
// failure names its row.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The rows rule out a plain test against zero: 0x100 is nonzero yet gives 0, and 0x1FF gives 0xFF
// rather than 1.
TEST(ValuesTest, BooleansCountByTheirLowByte) {
    struct Row {
        int32_t host;
        uint8_t byte;
    } rows[] = {{0, 0}, {1, 1}, {0x100, 0}, {0x1FF, 0xFF}, {-1, 0xFF}, {-256, 0}, {kMin, 0}, {2, 2}};
    for (const Row &row : rows) EXPECT_EQ(movie::BooleanByte(row.host), row.byte) << row.host;
}

// 0x10100 loses its high half and leaves 0x0100, which is 256; -32769 is 0xFFFF7FFF, whose low
// half 0x7FFF is 32767.
TEST(ValuesTest, SixteenBitValuesAreTheLowBits) {
    struct Row {
        int32_t value;
        int16_t low;
    } rows[] = {{256, 256}, {-5, -5}, {0x8000, -32768}, {0x10100, 256}, {kMin, 0}, {kMax, -1}, {-32769, 32767}};
    for (const Row &row : rows) EXPECT_EQ(movie::Low16(row.value), row.low) << row.value;
}

// The clamp has to come before the narrowing: the low 16 bits of kMax are -1, yet its row expects
// 256.
TEST(ValuesTest, PlayerVolumeIsKeptToZeroThroughFull) {
    struct Row {
        int32_t volume;
        int16_t kept;
    } rows[] = {{-5, 0}, {1000, 256}, {128, 128}, {0, 0}, {256, 256}, {257, 256}, {kMin, 0}, {kMax, 256}};
    for (const Row &row : rows) EXPECT_EQ(movie::PlayerVolume(row.volume), row.kept) << row.volume;
}

// 2.9999 seconds at scale 600 is 1799.94, cut to 1799. NaN, a scale of 0 and a duration of 0 all
// give time 0.
TEST(ValuesTest, TimesAreKeptToTheMovieThenTruncated) {
    struct Row {
        double seconds;
        TimeScale scale;
        TimeValue duration, time;
    } rows[] = {
        {1000.0, 600, 6000, 6000}, {-1.0, 600, 6000, 0},  {2.9999, 1, 10, 2},  {2.9999, 600, 6000, 1799},
        {kNaN, 600, 6000, 0},      {kInf, 600, 6000, 6000}, {-kInf, 600, 6000, 0}, {5.0, 0, 6000, 0},
        {1e300, kMax, kMax, kMax}, {0.5, 600, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(movie::TimeWithin(row.seconds, row.scale, row.duration), row.time);
    }
}

// The bottom and right edges are sums that can pass 32 bits; each edge
// keeps its low 16 bits.
TEST(ValuesTest, BoxEdgesAreSummedWithoutOverflowThenCut) {
    struct Row {
        int32_t left, top, width, height;
        // Expected edges stand as top, left, bottom, right, while the inputs begin with left. A
        // left of -40000 has the low half 25536.
        int16_t t, l, b, r;
    } rows[] = {
        {10, 20, 320, 240, 20, 10, 260, 330},
        {kMax, kMax, kMax, kMax, -1, -1, -2, -2},
        {kMin, kMin, -1, kMin, 0, 0, 0, -1},
        {32767, 0, 1, 0, 0, 32767, 0, -32768},
        {-40000, -5, 100, 10, -5, 25536, 5, 25636},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.left) + ", " + std::to_string(row.top));
        QTRect box = movie::BoxOf(row.left, row.top, row.width, row.height);
        EXPECT_EQ(box.top, row.t);
        EXPECT_EQ(box.left, row.l);
        EXPECT_EQ(box.bottom, row.b);
        EXPECT_EQ(box.right, row.r);
    }
}

// kMin over -1 is 2147483648, one more than an int32_t holds, and a scale of 0 gives 0.0.
TEST(ValuesTest, WholeSecondsTruncateAndNeverTrap) {
    struct Row {
        TimeValue duration;
        TimeScale scale;
        double seconds;
    } rows[] = {
        {2900, 1000, 2.0}, {6000, 600, 10.0}, {-2900, 1000, -2.0}, {599, 600, 0.0},
        {5000, 0, 0.0},    {kMin, -1, 2147483648.0},               {kMin, 1, -2147483648.0}, {kMax, -1, -2147483647.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.duration) + " / " + std::to_string(row.scale));
        EXPECT_EQ(movie::WholeSeconds(row.duration, row.scale), row.seconds);
    }
}

}  // namespace
