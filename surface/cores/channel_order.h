// Pixels with their channels exchanged or rearranged, a row at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// Writes `width` pixels of a 24-bit row (blue, green, red) from another:
// red = T[r], green = T[g], blue = T[b] with T = (red, green, blue, 0) of
// the pixel read. Each of r, g, b lies in 0..3; the rows do not overlap.
void ReorderChannels(const uint8_t *__restrict from, uint8_t *__restrict to, int32_t width, int32_t r, int32_t g,
                     int32_t b);

}  // namespace surface
