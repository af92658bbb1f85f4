#include "surface/pixel_colour.h"

#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"
#include "surface/sampling.h"

namespace surface {

// p.kpl_GetPixel(X, Y) -> the colour sampled at (X, Y), each plane converted afresh.
// 0 outside 0..w − 1, 0..h − 1, for a position that is not a number and for nil; a plane that cannot be made gives 0.
RBColor GetPixel(REALpicture picture, double x, double y) {
    PictureSize size = SizeOf(picture);
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    if (x < 0 || x > right || y < 0 || y > bottom) return 0;
    if (x != x || y != y) return 0;

    Split sx = SplitAt(x), sy = SplitAt(y);
    RBColor colour = 0;
    for (int32_t plane = 0; plane < 3; ++plane) {
        REALmemoryBlock block = PlaneFromPicture(picture, plane);
        const BYTE *bytes = BytesOf(block);
        int32_t value = 0;
        if (bytes && sx.f == 0 && sy.f == 0)
            value = bytes[static_cast<size_t>(sy.i) * static_cast<size_t>(size.width) + static_cast<size_t>(sx.i)];
        else if (bytes)
            value = SampleAt(bytes, size.width, size.height, sx, sy);
        colour = colour << 8 | static_cast<RBColor>(value);
        Release(block);
    }
    return colour;
}

}  // namespace surface
