#include "surface/channel_order.h"

#include "surface/dib_util.h"
#include "surface/picture_glue.h"
#include "surface/read_back.h"

namespace surface {

namespace {

bool IsChannel(int32_t c) { return c >= 0 && c <= 3; }

// The picture's pixels with their channels reordered, as a new picture.
REALpicture Reordered(REALpicture picture, int32_t r, int32_t g, int32_t b) {
    ReadBack read;
    if (!ReadPicture(picture, nullptr, &read)) return nullptr;
    HGLOBAL dib = NewDIB(read.box.width, read.box.height, 24);
    BYTE *rows = dib ? LockDIBBits(dib) : nullptr;
    if (rows) {
        ReorderChannels(read.rows, rows, read.box.width, read.box.height, read.stride, r, g, b);
        UnlockDIB(dib);
    }
    ReleaseReadBack(&read);
    if (!rows) {
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    return PictureOrFree(dib);
}

}  // namespace

void ReorderChannels(const uint8_t *from, uint8_t *to, int32_t width, int32_t height, size_t stride, int32_t r,
                     int32_t g, int32_t b) {
    size_t w = static_cast<size_t>(width);
    for (int32_t y = 0; y < height; ++y, from += stride, to += stride) {
        const uint8_t *p = from;
        uint8_t *q = to;
        for (size_t x = 0; x < w; ++x, p += 3, q += 3) {
            const uint8_t t[4] = {p[2], p[1], p[0], 0};  // stored blue, green, red
            q[2] = t[r];
            q[1] = t[g];
            q[0] = t[b];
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
