/*
 * Converts between the host's Doubles and QuickTime's integer times, rates and dates. Time values
 * and Fixed numbers pass through the saturating casts, while a controller time record keeps the
 * low word of its product.
 */
#include "movie/conversions.h"

#include <limits>

#include "movie/quicktime.h"

namespace movie {

int32_t SaturatingInt32(double x) {
    if (x != x) return 0;
    if (x >= 2147483648.0) return std::numeric_limits<int32_t>::max();
    // The bound is one below the minimum because -2147483648.5 still truncates to a value that
    // fits.
    if (x <= -2147483649.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

int64_t SaturatingInt64(double x) {
    if (x != x) return 0;
    if (x >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    // Strictly less: -2^63 itself is a Double and fits, and no Double lies between it and -2^63 -
    // 1.
    if (x < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

double FixedToDouble(Fixed f) { return static_cast<double>(f) * (1.0 / 65536.0); }

// 1.5 gives 98304; 40000.0 would give 2621440000 and saturates at 2147483647.
Fixed DoubleToFixed(double x) { return SaturatingInt32(x * 65536.0); }

double SecondsOf(TimeValue value, TimeScale scale) {
    if (scale == 0) return 0.0;
    return static_cast<double>(value) / static_cast<double>(scale);
}

TimeValue TimeValueOf(double seconds, TimeScale scale) { return SaturatingInt32(seconds * static_cast<double>(scale)); }

double DateToDouble(uint32_t date) { return static_cast<double>(date); }

namespace {

// x = q * 2^32 + r, with q a whole number and r of x's sign below 2^32: both
// parts exact below 2^84, where every Double is a multiple of 2^32, so the
// truncated r is the truncated x modulo 2^32. Infinities saturate as 64 bits.
uint32_t LowWordOf(double x) {
    const double kInfinity = std::numeric_limits<double>::infinity();
    const double kWord = 4294967296.0, kAllMultiples = 19342813113834066795298816.0;  // 2^32, 2^84
    // Positive infinity gives 0xFFFFFFFF, the low word of the largest 64-bit value; negative
    // infinity and NaN give 0.
    if (x != x || x == kInfinity || x == -kInfinity) return static_cast<uint32_t>(static_cast<uint64_t>(SaturatingInt64(x)));
    if (x >= kAllMultiples || x <= -kAllMultiples) return 0;
    // Below 2^84 the quotient stays under 2^52, so the cast cannot overflow. For x = 4294967301, q
    // is 1 and r is 5.
    double q = static_cast<double>(static_cast<int64_t>(x / kWord));
    int64_t r = static_cast<int64_t>(x - q * kWord);
    // Unsigned conversion wraps a negative remainder: -600, one second before zero at scale 600,
    // becomes 0xFFFFFDA8.
    return static_cast<uint32_t>(static_cast<uint64_t>(r));
}

}  // namespace

QTTimeRecord TimeRecordOf(double seconds, TimeScale scale, QTTimeBase base) {
    QTTimeRecord record;
    record.lo = LowWordOf(seconds * static_cast<double>(scale));
    record.hi = 0;
    record.scale = scale;
    record.base = base;
    return record;
}

QTTimeRecord ControllerTimeRecord(QTMovie movie, double seconds) {
    TimeScale scale = qt::GetMovieTimeScale(movie);
    QTTimeBase base = qt::GetMovieTimeBase(movie);
    return TimeRecordOf(seconds, scale, base);
}

}  // namespace movie
