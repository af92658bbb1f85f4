// One colour plane of a box of a picture's pixels, read where its bytes lie:
// in a band's rows (every third byte, rows bottom-up) or in a plane buffer
// (every byte, rows from the top). Nothing is copied to make one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// Pixel (x, y) of the picture, for left <= x < right and top <= y < bottom,
// is first[(y − top) × stride + (x − left) × step].
struct PlaneView {
    const uint8_t *first;  // pixel (left, top); null for no plane
    ptrdiff_t stride;      // from one row to the one below it
    size_t step;           // from one pixel to the next on its right
    int32_t left, top, right, bottom;
};

// A plane buffer of width × height bytes, top row first, nothing between rows.
inline PlaneView RasterView(const uint8_t *bytes, int32_t width, int32_t height) {
    return {bytes, static_cast<ptrdiff_t>(width), 1, 0, 0, width, height};
}

inline bool Holds(const PlaneView &v, int32_t x, int32_t y) {
    return x >= v.left && x < v.right && y >= v.top && y < v.bottom;
}

// The byte of pixel (x, y), which the view must hold.
inline const uint8_t *PixelIn(const PlaneView &v, int32_t x, int32_t y) {
    return v.first + static_cast<ptrdiff_t>(y - v.top) * v.stride +
           static_cast<ptrdiff_t>(static_cast<size_t>(x - v.left) * v.step);
}

}  // namespace surface
