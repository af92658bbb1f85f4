// How often each value of one plane occurs within a masked area.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"

namespace surface {

REALmemoryBlock GetIntensityDistribution(REALpicture picture, int32_t plane, REALpicture area);

// counts[v] += the number of pixels k < n with selection[k] == 0 and values[k] == v.
void CountSelected(const uint8_t *values, const uint8_t *selection, size_t n, uint32_t counts[256]);

}  // namespace surface
