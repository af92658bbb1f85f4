// The sampling rule's sum of four weighted neighbours, written once for
// Doubles and for vectors of them (GCC's vector types take * and + as the
// scalar does, lane by lane): a (ix, iy), b (ix + 1, iy), c (ix, iy + 1),
// d (ix + 1, iy + 1), with fraction and rest the column's f and 1 − f, below
// and above the row's. The terms are formed and added in this order and
// grouping in every form, so every form gives the same bits.
//
// Internal linkage: each file that includes this compiles its own copy with
// its own instruction set, so the copy in the AVX2 file can never be the one
// the linker keeps for the others.
#pragma once

namespace surface {
namespace {

// The first two terms, b's then a's: the whole sum where c and d weigh 0,
// since their terms are then +0 and leave it as it is.
template <typename Value>
inline Value WeighAbove(Value a, Value b, Value fraction, Value rest, Value above) {
    Value s = (b * fraction) * above;
    return s + (a * rest) * above;
}

// All four terms: b, a, c, d.
template <typename Value>
inline Value Weigh(Value a, Value b, Value c, Value d, Value fraction, Value rest, Value below, Value above) {
    Value s = WeighAbove(a, b, fraction, rest, above);
    s = s + (c * rest) * below;
    return s + (d * fraction) * below;
}

}  // namespace
}  // namespace surface
