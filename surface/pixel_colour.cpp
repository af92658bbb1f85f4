#include "surface/pixel_colour.h"

#include "surface/read_back.h"
#include "surface/sampling.h"

namespace surface {

namespace {

// The pixels the sample reads: its own, and the next column and row where
// they exist and weigh something.
Box Neighbourhood(Split x, Split y, PictureSize size) {
    int32_t columns = x.f != 0 && x.i + 1 < size.width ? 2 : 1;
    int32_t rows = y.f != 0 && y.i + 1 < size.height ? 2 : 1;
    return {x.i, y.i, columns, rows};
}

}  // namespace

// p.kpl_GetPixel(X, Y) -> the colour sampled at (X, Y), only the pixels the sample reads drawn.
// 0 outside 0..w − 1, 0..h − 1, for a position that is not a number and for nil, and when the picture cannot be read.
RBColor GetPixel(REALpicture picture, double x, double y) {
    PictureSize size = SizeOf(picture);
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    if (x < 0 || x > right || y < 0 || y > bottom) return 0;
    if (x != x || y != y) return 0;

    Split sx = SplitAt(x), sy = SplitAt(y);
    Box box = Neighbourhood(sx, sy, size);
    ReadBack read;
    if (!ReadPicture(picture, &box, &read)) return 0;
    RBColor colour = 0;
    for (int32_t plane = 0; plane < 3; ++plane) {
        PlaneView view = PlaneOf(read, plane);
        int32_t value = sx.f == 0 && sy.f == 0 ? *PixelIn(view, sx.i, sy.i) : SampleAt(view, sx, sy);
        colour = colour << 8 | static_cast<RBColor>(value);
    }
    ReleaseReadBack(&read);
    return colour;
}

}  // namespace surface
