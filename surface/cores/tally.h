// How often each value of one plane occurs where a selection's value is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// Counts of selected values, kept in four tables in turn so that runs of one
// value do not wait on one counter.
struct Tally {
    uint32_t partial[4][256];
};

// Adds the pixels k < n, `step` bytes apart, with selection[k × step] == 0,
// each to the counter of values[k × step].
void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, size_t step, Tally *tally);

// The count of value v: the sum of its four counters.
inline uint32_t CountOf(const Tally &tally, int32_t v) {
    return tally.partial[0][v] + tally.partial[1][v] + tally.partial[2][v] + tally.partial[3][v];
}

}  // namespace surface
