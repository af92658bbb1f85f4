// A picture's size, a box of its pixels and a position on it: what a read
// draws, what the samples reach, what a band holds.
#pragma once

#include <cstdint>

namespace surface {

// The drawing rectangle holds 16-bit values.
constexpr int32_t kLargestPictureSide = 32767;

struct PictureSize {
    int32_t width, height;
};

// Pixels left to left + width − 1 of rows top to top + height − 1.
struct Box {
    int32_t left, top, width, height;
};

// A position in pixels, h across and v down, as a DblPoint holds it.
struct Point {
    double h, v;
};

inline Box WholeOf(PictureSize size) { return {0, 0, size.width, size.height}; }

// Not empty, and within the picture.
inline bool Within(Box box, PictureSize size) {
    return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 && box.left <= size.width - box.width &&
           box.top <= size.height - box.height;
}

}  // namespace surface
