// The bytes of one row of a DIB, as Windows lays them out: `bits` per pixel,
// padded to whole 32-bit words.
#pragma once

#include <cstdint>

namespace kt {

constexpr int64_t Stride(int64_t width, int64_t bits = 24) { return (width * bits + 31) / 32 * 4; }

}  // namespace kt
