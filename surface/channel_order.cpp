#include "surface/channel_order.h"

#include "surface/dib_util.h"
#include "surface/picture_glue.h"
#include "surface/pixel_buffers.h"

namespace surface {

namespace {

bool IsChannel(int32_t c) { return c >= 0 && c <= 3; }

// The picture's own DIB with its channels reordered, as a new picture.
REALpicture Reordered(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    PictureDescription description;
    HGLOBAL dib = PictureToDIB(picture, 24, &description);
    if (!dib) return nullptr;
    BYTE *rows = LockDIB24Bits(dib, description.width, description.height);
    if (!rows) {
        GlobalFree(dib);
        return nullptr;
    }
    ReorderChannels(rows, description.width, description.height,
                    static_cast<size_t>(DIBStride(description.width, 24)), r, g, b);
    UnlockDIB(dib);
    return PictureOrFree(dib);
}

}  // namespace

void ReorderChannels(uint8_t *rows, int32_t width, int32_t height, size_t stride, int32_t r, int32_t g, int32_t b) {
    size_t w = static_cast<size_t>(width);
    for (int32_t y = 0; y < height; ++y, rows += stride) {
        uint8_t *p = rows;
        for (size_t x = 0; x < w; ++x, p += 3) {
            const uint8_t t[4] = {p[2], p[1], p[0], 0};  // stored blue, green, red
            p[2] = t[r];
            p[1] = t[g];
            p[0] = t[b];
        }
    }
}

// p.kpl_ChangeRGBtoBGR -> a copy with red and blue exchanged.
// nil for nil and when the picture cannot be converted or made.
REALpicture ChangeRGBtoBGR(REALpicture picture) { return Reordered(picture, 2, 1, 0); }

// p.kpl_ChangeRGBOrder(r, g, b) -> a copy whose channels come from r, g, b (0 red, 1 green, 2 blue, 3 zero).
// nil for nil, any of r, g, b outside 0..3 (nothing converted), and when the picture cannot be converted or made.
REALpicture ChangeRGBOrder(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    if (!picture) return nullptr;
    if (!IsChannel(r) || !IsChannel(g) || !IsChannel(b)) return nullptr;
    return Reordered(picture, r, g, b);
}

}  // namespace surface
