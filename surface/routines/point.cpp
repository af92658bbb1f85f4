#include "surface/cores/sampler.h"
#include "surface/pixels/read.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/routines.h"

namespace surface {

// p.kpl_GetPixel(X, Y) -> the colour sampled at (X, Y), only the pixels the sample reads drawn.
// 0 outside 0..w − 1, 0..h − 1, for a position that is not a number and for nil, and when the picture cannot be read.
RBColor GetPixel(REALpicture picture, double x, double y) {
    if (!picture) return 0;
    PictureRead read;
    OpenPicture(picture, &read);
    PictureSize size = read.size;
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    bool on = !(x < 0 || x > right || y < 0 || y > bottom) && x == x && y == y;

    RBColor colour = 0;
    Split sx = on ? SplitAt(x) : Split{}, sy = on ? SplitAt(y) : Split{};
    Span columns = Reach(sx, sx, size.width), rows = Reach(sy, sy, size.height);
    Band band;
    if (on && ReadBox(&read, {columns.first, rows.first, columns.count, rows.count}, &band))
        for (int32_t plane = 0; plane < 3; ++plane)
            colour = colour << 8 | static_cast<RBColor>(SampleAt(PlaneOf(band, plane), size, sx, sy));
    ClosePicture(&read);
    return colour;
}

}  // namespace surface
