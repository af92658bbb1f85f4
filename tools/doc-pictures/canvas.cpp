/*
 * Draws on images stored row by row, one value per pixel. Paste, FillRect and DrawLine write
 * through Put, which drops what falls outside, so their callers may pass positions beyond the
 * edges. Enlarge and TurnLeft index the pixels directly instead, relying on the target they have
 * just made with matching dimensions.
 */
#include "tools/doc-pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace pics {

namespace {

void Put(Image &image, int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
}

}  // namespace

Image Blank(int32_t width, int32_t height, uint32_t colour) {
    Image image;
    // A negative size becomes 0, giving an image without pixels.
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, colour);
    return image;
}

Image Enlarge(const Image &image, int32_t factor) {
    // A factor of 0 or less makes an empty image, so the divisions below are not reached. With
    // factor 3, columns 0 to 2 all read source column 0.
    Image big = Blank(image.width * factor, image.height * factor, 0);
    for (int32_t y = 0; y < big.height; ++y)
        for (int32_t x = 0; x < big.width; ++x)
            big.pixels[static_cast<size_t>(y) * big.width + x] =
                image.pixels[static_cast<size_t>(y / factor) * image.width + x / factor];
    return big;
}

void Paste(Image &onto, const Image &part, int32_t left, int32_t top) {
    for (int32_t y = 0; y < part.height; ++y)
        for (int32_t x = 0; x < part.width; ++x)
            Put(onto, left + x, top + y, part.pixels[static_cast<size_t>(y) * part.width + x]);
}

// A width or height of 0 or less fills nothing.
void FillRect(Image &image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t colour) {
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) Put(image, x, y, colour);
}

void OutlineRect(Image &image, int32_t left, int32_t top, int32_t width, int32_t height,
                 int32_t thickness, uint32_t colour) {
    FillRect(image, left, top, width, thickness, colour);
    FillRect(image, left, top + height - thickness, width, thickness, colour);
    FillRect(image, left, top, thickness, height, colour);
    FillRect(image, left + width - thickness, top, thickness, height, colour);
}

Image TurnLeft(const Image &image) {
    // Width and height change places. Pixel (x, y) goes to column y, row width - 1 - x: in an
    // image 3 wide, the right top pixel (2, 0) lands at (0, 0).
    Image turned = Blank(image.height, image.width, 0);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            turned.pixels[static_cast<size_t>(image.width - 1 - x) * turned.width + y] =
                image.pixels[static_cast<size_t>(y) * image.width + x];
    return turned;
}

void DrawLine(Image &image, double x1, double y1, double x2, double y2, double thickness, uint32_t colour) {
    double r = thickness / 2;
    double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    // The box around the segment, widened by the radius so that the round ends fit in.
    int32_t left = static_cast<int32_t>(std::floor(std::min(x1, x2) - r));
    int32_t right = static_cast<int32_t>(std::ceil(std::max(x1, x2) + r));
    int32_t top = static_cast<int32_t>(std::floor(std::min(y1, y2) - r));
    int32_t bottom = static_cast<int32_t>(std::ceil(std::max(y1, y2) + r));
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // The pixel's centre against the nearest point of the segment.
            double px = x + 0.5, py = y + 0.5;
            // t is the place along the segment, 0 at the first point and 1 at the second. Clamping
            // it rounds the ends, and a segment of length 0 becomes a dot.
            double t = length2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            double ex = px - (x1 + t * dx), ey = py - (y1 + t * dy);
            // Squared distances save the root. For a line along y = 0.5 with thickness 1, row 0
            // has distance 0 and is drawn, row 1 has distance 1 and is not.
            if (ex * ex + ey * ey <= r * r) Put(image, x, y, colour);
        }
}

}  // namespace pics
