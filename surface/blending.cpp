#include "surface/blending.h"

#include <cstring>

#include "surface/dib_util.h"
#include "surface/picture_glue.h"
#include "surface/read_back.h"

namespace surface {

namespace {

bool SameSize(PictureSize a, PictureSize b) { return a.width == b.width && a.height == b.height; }

// The pictures of one blend.
enum { kReceiver, kSource, kMask, kPictures };

}  // namespace

double BlendOpacity(double opacity) { return opacity >= 0.0 && opacity <= 1.0 ? opacity : 1.0; }

REALpicture BlendPictures(REALpicture receiver, REALpicture source, REALpicture mask, double opacity) {
    if (!receiver || !source) return nullptr;
    opacity = BlendOpacity(opacity);
    PictureSize size = SizeOf(receiver);
    if (!SameSize(SizeOf(source), size)) return nullptr;
    if (mask && !SameSize(SizeOf(mask), size)) return nullptr;

    // Each picture read once, in this order; one passed twice shares its read.
    const REALpicture pictures[kPictures] = {receiver, source, mask};
    int count = mask ? 3 : 2;
    ReadBack reads[kPictures] = {};
    const ReadBack *of[kPictures] = {};
    bool ready = true;
    for (int i = 0; i < count && ready; ++i) {
        of[i] = ReadShared(pictures, i, reads, of);
        // Each must be exactly the size read above for the rows to be walked together.
        ready = of[i] && SameSize({of[i]->box.width, of[i]->box.height}, size);
    }

    // The new picture's DIB starts as the receiver's pixels, and the blend is
    // written into it.
    HGLOBAL dib = ready ? NewDIB(size.width, size.height, 24) : nullptr;
    BYTE *rows = dib ? LockDIBBits(dib) : nullptr;
    if (rows) {
        size_t stride = static_cast<size_t>(DIBStride(size.width, 24));
        size_t bytes = 3 * static_cast<size_t>(size.width);  // the rest of each row is padding
        for (int32_t y = 0; y < size.height; ++y) {
            size_t at = static_cast<size_t>(y) * stride;
            std::memcpy(rows + at, of[kReceiver]->rows + at, bytes);
            if (mask)
                BlendMaskedRow(rows + at, of[kSource]->rows + at, of[kMask]->rows + at, bytes, opacity);
            else
                BlendRow(rows + at, of[kSource]->rows + at, bytes, opacity);
        }
        UnlockDIB(dib);
    }
    for (ReadBack &read : reads) ReleaseReadBack(&read);
    if (!rows) {
        if (dib) GlobalFree(dib);
        return nullptr;
    }
    return PictureOrFree(dib);
}

// picture.kpl_DrawPicture(Source, Mask, Opacity) -> the blend; a nil Mask is
// no mask. Nil for a nil receiver or Source, or a size that differs.
REALpicture DrawPictureMaskOpacity(REALpicture receiver, REALpicture source, REALpicture mask, double opacity) {
    return BlendPictures(receiver, source, mask, opacity);
}

// picture.kpl_DrawPicture(Source, Mask) -> the blend at Opacity 1.0; a nil Mask
// is no mask. Nil for a nil receiver or Source, or a size that differs.
REALpicture DrawPictureMask(REALpicture receiver, REALpicture source, REALpicture mask) {
    return BlendPictures(receiver, source, mask, 1.0);
}

// picture.kpl_DrawPicture(Source, Opacity) -> the blend without a mask. Nil for
// a nil receiver or Source, or a size that differs.
REALpicture DrawPictureOpacity(REALpicture receiver, REALpicture source, double opacity) {
    return BlendPictures(receiver, source, nullptr, opacity);
}

}  // namespace surface
