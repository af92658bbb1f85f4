// QuickTime's times, rates and dates to and from the host's Doubles.
// Every Double made an integer here is truncated toward zero; a value out of
// range saturates and a NaN gives 0, never undefined behaviour.
#pragma once

#include <cstdint>

#include "contracts/quicktime_dispatch.h"

namespace movie {

int32_t SaturatingInt32(double x);
int64_t SaturatingInt64(double x);

// FixedToDouble(f): f / 65536.
double FixedToDouble(Fixed f);
// DoubleToFixed(x): x * 65536 truncated; meaningful for -32768 <= x < 32768.
Fixed DoubleToFixed(double x);

// Seconds of a time value: value / scale, and 0.0 for a scale of 0.
double SecondsOf(TimeValue value, TimeScale scale);
// Time value of seconds: seconds * scale truncated.
TimeValue TimeValueOf(double seconds, TimeScale scale);

// A date keeps its unsigned 32-bit number, epoch unchanged.
double DateToDouble(uint32_t date);

// The time record of the controller's time actions: the low 32 bits of
// seconds * scale truncated, however large (the truncated value modulo 2^32;
// NaN 0, infinities as 64 bits saturate), and a high word of 0, so a negative
// time passes into the low word as it is.
QTTimeRecord TimeRecordOf(double seconds, TimeScale scale, QTTimeBase base);
// The same with the movie's time scale and time base.
QTTimeRecord ControllerTimeRecord(QTMovie movie, double seconds);

}  // namespace movie
