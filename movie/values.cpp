/*
 * Converts numbers between the host's ranges and QuickTime's narrower ones, by clamping or by
 * keeping the low bits, with no state and no QuickTime calls.
 */
#include "movie/values.h"

#include "movie/conversions.h"

namespace movie {

uint8_t BooleanByte(RBBooleanArg value) { return static_cast<uint8_t>(value & 0xFF); }

int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

int16_t PlayerVolume(int32_t volume) {
    if (volume < 0) return 0;
    if (volume > 256) return 256;
    return static_cast<int16_t>(volume);
}

TimeValue TimeWithin(double seconds, TimeScale scale, TimeValue duration) {
    double time = seconds * static_cast<double>(scale);
    // A NaN fails both comparisons and reaches SaturatingInt32 unchanged.
    if (time < 0.0)
        time = 0.0;
    else if (time > static_cast<double>(duration))
        time = static_cast<double>(duration);
    return SaturatingInt32(time);
}

QTRect BoxOf(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Widening comes before the addition: 2147483647 + 1 gives 2147483648, whose low 16 bits are
    // 0.
    int64_t bottom = int64_t(top) + height, right = int64_t(left) + width;
    QTRect box;
    box.top = Low16(top);
    box.left = Low16(left);
    box.bottom = Low16(static_cast<int32_t>(bottom & 0xFFFF));
    box.right = Low16(static_cast<int32_t>(right & 0xFFFF));
    return box;
}

double WholeSeconds(TimeValue duration, TimeScale scale) {
    if (scale == 0) return 0.0;
    // The division is done on integers, so 1999 units at scale 600 give 3.0.
    return static_cast<double>(int64_t(duration) / int64_t(scale));  // INT32_MIN / -1 fits in 64 bits
}

}  // namespace movie
