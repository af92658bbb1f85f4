// The planes of a band's pixels as views, for the cores.
#pragma once

#include <cstdint>

#include "surface/cores/plane_view.h"
#include "surface/pixels/read.h"

namespace surface {

// Plane 0 red, 1 green, 2 blue of the band; no bytes for a band without rows.
inline PlaneView PlaneOf(const Band &band, int32_t plane) {
    if (!band.top) return PlaneView{};
    const Box &b = band.box;
    const BYTE *first = band.top + (2 - plane);  // stored blue, green, red
    return {first, band.stride, 3, b.left, b.top, b.left + b.width, b.top + b.height};
}

// The band's row y of the picture, from its left pixel.
inline const uint8_t *RowIn(const Band &band, int32_t y) {
    return band.top + static_cast<ptrdiff_t>(y - band.box.top) * band.stride;
}

}  // namespace surface
