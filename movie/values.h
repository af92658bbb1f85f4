// The arithmetic of the movie members, apart from QuickTime: host arguments
// as QuickTime takes them, the clamps, the movie box and whole seconds.
#pragma once

#include <cstdint>

#include "contracts/quicktime_dispatch.h"
#include "host/types.h"

namespace movie {

// A host Boolean as the low byte it counts by, zero-extended: 0x100 is 0.
uint8_t BooleanByte(RBBooleanArg value);
// An Integer as a 16-bit QuickTime value (volume, layer): its low 16 bits.
int16_t Low16(int32_t value);

// A player volume kept to 0..256.
int16_t PlayerVolume(int32_t volume);

// seconds * scale as a Double, kept to 0..duration, then truncated; a NaN
// gives 0.
TimeValue TimeWithin(double seconds, TimeScale scale, TimeValue duration);

// The box at left, top of width x height: bottom and right are summed
// without overflow, then every edge is cut to its low 16 bits.
QTRect BoxOf(int32_t left, int32_t top, int32_t width, int32_t height);

// duration / scale in whole seconds, truncated toward zero: 0.0 for a scale
// of 0, and no 32-bit division that could trap.
double WholeSeconds(TimeValue duration, TimeScale scale);

}  // namespace movie
