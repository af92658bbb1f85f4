// The shared conversions, white-box: rates, times, dates and the controller
// time record, with what a Double out of range or not a number gives.
#include <cmath>
#include <limits>

#include "movie/conversions.h"
#include "movie/quicktime.h"
#include "tests/support/movies.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(ConversionsTest, DoubleToFixedTruncatesAndSaturates) {
    struct Row {
        double x;
        Fixed fixed;
    } rows[] = {
        {1.5, 98304},      {-1.5, -98304},   {1.0, 65536},     {0.99999, 65535}, {-0.99999, -65535},
        {0.0, 0},          {32767.5, 2147450880},              {32768.0, kMax},  {-32768.0, kMin},
        {-32768.5, kMin},  {1e300, kMax},    {-1e300, kMin},   {kInf, kMax},     {-kInf, kMin},
        {kNaN, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(movie::DoubleToFixed(row.x), row.fixed);
    }
    EXPECT_LT(movie::DoubleToFixed(0.99999), movie::DoubleToFixed(1.0));
}

TEST(ConversionsTest, FixedToDoubleGivesTheRateBack) {
    for (double rate : {1.5, -1.5, 0.5, -0.5, -1.0, 0.0, 32767.0, -32768.0}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(movie::FixedToDouble(movie::DoubleToFixed(rate)), rate);
    }
    EXPECT_EQ(movie::FixedToDouble(1), 1.0 / 65536.0);
    EXPECT_EQ(movie::FixedToDouble(kMin), -32768.0);
}

TEST(ConversionsTest, TimeValuesAndSeconds) {
    EXPECT_EQ(movie::SecondsOf(1500, 600), 2.5);
    EXPECT_EQ(movie::SecondsOf(-600, 600), -1.0);
    EXPECT_EQ(movie::SecondsOf(1500, 0), 0.0);  // a movie without a scale, never a division by 0
    struct Row {
        double seconds;
        TimeScale scale;
        TimeValue value;
    } rows[] = {
        {2.9999, 1, 2},   {-2.9999, 1, -2}, {2.5, 600, 1500},  {0.0001, 600, 0},
        {1e12, 600, kMax}, {-1e12, 600, kMin}, {kNaN, 600, 0}, {kInf, 600, kMax}, {5.0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(movie::TimeValueOf(row.seconds, row.scale), row.value);
    }
}

TEST(ConversionsTest, DatesStayUnsigned) {
    EXPECT_EQ(movie::DateToDouble(0xF0000000u), 4026531840.0);
    EXPECT_EQ(movie::DateToDouble(0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(movie::DateToDouble(0), 0.0);
}

// The low word of seconds x scale truncated, however large: the truncated
// product modulo 2^32, worked out in exact arithmetic from the Double that
// the product rounds to; the high word 0.
TEST(ConversionsTest, TheControllerTimeRecordKeepsTheLowWordOnly) {
    QTTimeBase base = reinterpret_cast<QTTimeBase>(0x1230);
    const double k2p31 = 2147483648.0, k2p32 = 4294967296.0, k2p53 = 9007199254740992.0;
    const double k2p63 = 9223372036854775808.0, k2p64 = 18446744073709551616.0;
    const double k2p84 = 19342813113834066795298816.0;
    struct Row {
        double seconds;
        TimeScale scale;
        uint32_t lo;
    } rows[] = {
        {2.5, 600, 1500u},
        {-1.0, 600, 0xFFFFFDA8u},             // -600 as it is
        {2.9999, 1, 2u},
        {1e10, 600, 0xFBDE6000u},             // 6e12: its low 32 bits
        {k2p31, 600, 0u},                     // 300 x 2^32
        {k2p31 + 0.25, 600, 150u},
        {k2p32, 600, 0u},
        {k2p32 + 0.5, 600, 300u},
        {k2p53, 600, 0u},                     // 75 x 2^56
        {k2p53 + 2.0, 600, 0x400u},           // 600 x 2^53 + 1200 rounds to + 1024
        {k2p63, 600, 0u},                     // 75 x 2^66, past the 64-bit range
        {1e17, 600, 0x3B700000u},             // 6e19 = 57220458984375 x 2^20
        {-1e17, 600, 0xC4900000u},            // -6e19 modulo 2^32
        {k2p63 + 6144.0, 1, 0x1800u},
        {-(k2p63 + 2048.0), 1, 0xFFFFF800u},
        {k2p64 + 12288.0, 1, 0x3000u},
        {k2p84 - k2p31, 1, 0x80000000u},      // the last Doubles that are not multiples of 2^32
        {-(k2p84 - k2p31), 1, 0x80000000u},
        {k2p84, 1, 0u},
        {1e300, 600, 0u},
        {-1e300, 600, 0u},
        {kNaN, 600, 0u},
        {kInf, 600, 0xFFFFFFFFu},             // the 64-bit top
        {-kInf, 600, 0u},                     // the 64-bit bottom
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        QTTimeRecord record = movie::TimeRecordOf(row.seconds, row.scale, base);
        EXPECT_EQ(record.lo, row.lo);
        EXPECT_EQ(record.hi, 0);
        EXPECT_EQ(record.scale, row.scale);
        EXPECT_EQ(record.base, base);
    }
}

class ControllerTimeRecordTest : public kt::HostTest {};

TEST_F(ControllerTimeRecordTest, TakesTheMoviesScaleAndTimeBase) {
    kt::QuickTime();
    kt::TestMovie movie(600, {0, 0, 1, 1});
    QTTimeRecord record = movie::ControllerTimeRecord(movie, 2.5);
    EXPECT_EQ(record.lo, 1500u);
    EXPECT_EQ(record.hi, 0);
    EXPECT_EQ(record.scale, 600);
    EXPECT_EQ(record.base, qt::GetMovieTimeBase(movie));
    EXPECT_NE(record.base, nullptr);

    QTTimeRecord none = movie::ControllerTimeRecord(nullptr, 2.5);
    EXPECT_EQ(none.lo, 0u);
    EXPECT_EQ(none.scale, 0);
    EXPECT_EQ(none.base, nullptr);
}

}  // namespace
