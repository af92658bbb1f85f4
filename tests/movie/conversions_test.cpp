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

// 64 bits of seconds x scale, the low word in, the high word 0.
TEST(ConversionsTest, TheControllerTimeRecordKeepsTheLowWordOnly) {
    QTTimeBase base = reinterpret_cast<QTTimeBase>(0x1230);
    struct Row {
        double seconds;
        TimeScale scale;
        uint32_t lo;
    } rows[] = {
        {2.5, 600, 1500u},
        {-1.0, 600, 0xFFFFFDA8u},        // -600 as it is
        {1e10, 600, 0xFBDE6000u},        // 6e12: its low 32 bits
        {2.9999, 1, 2u},
        {kNaN, 600, 0u},
        {1e300, 600, 0xFFFFFFFFu},       // saturated at the 64-bit top
        {-1e300, 600, 0u},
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
