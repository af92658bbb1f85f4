// Copies of a picture with its channels exchanged or rearranged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"

namespace surface {

REALpicture ChangeRGBtoBGR(REALpicture picture);
REALpicture ChangeRGBOrder(REALpicture picture, int32_t r, int32_t g, int32_t b);

// Rewrites the rows of a 24-bit DIB in place: new red = T[r], green = T[g],
// blue = T[b] with T = (red, green, blue, 0) as the pixel was. Each of r, g,
// b lies in 0..3; `stride` steps over each row's padding.
void ReorderChannels(uint8_t *rows, int32_t width, int32_t height, size_t stride, int32_t r, int32_t g, int32_t b);

}  // namespace surface
