// Copies of a picture with its channels exchanged or rearranged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"

namespace surface {

REALpicture ChangeRGBtoBGR(REALpicture picture);
REALpicture ChangeRGBOrder(REALpicture picture, int32_t r, int32_t g, int32_t b);

// Writes 24-bit rows from others of the same layout: red = T[r], green =
// T[g], blue = T[b] with T = (red, green, blue, 0) of the pixel read. Each of
// r, g, b lies in 0..3; `stride` steps over each row's padding, which is not
// written.
void ReorderChannels(const uint8_t *from, uint8_t *to, int32_t width, int32_t height, size_t stride, int32_t r,
                     int32_t g, int32_t b);

}  // namespace surface
