// How often each value of one plane occurs within a masked area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"

namespace surface {

REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area);

// Counts of selected values, kept in four tables in turn so that runs of one
// value do not wait on one counter.
struct Tally {
    uint32_t partial[4][256];
};

// Adds the pixels k < n, `step` bytes apart, with selection[k × step] == 0,
// each to the counter of values[k × step].
void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, size_t step, Tally *tally);

}  // namespace surface
