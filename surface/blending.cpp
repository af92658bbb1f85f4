#include "surface/blending.h"

#include "host/services.h"
#include "surface/dib_util.h"
#include "surface/pixel_buffers.h"

namespace surface {

namespace {

struct Size {
    int32_t width, height;
    bool operator!=(const Size &other) const { return width != other.width || height != other.height; }
};

// A picture's size as its description gives it; the lock is released at once.
Size SizeOf(REALpicture picture) {
    PictureDescription description{};
    host::lockPictureDescription(picture, &description);
    host::unlockPictureDescription(picture);
    return {description.width, description.height};
}

// The DIBs of one blend: the receiver's (written into, and handed over with
// the new picture), Source's and the mask's.
enum { kReceiver, kSource, kMask, kDIBs };

}  // namespace

double BlendOpacity(double opacity) { return opacity >= 0.0 && opacity <= 1.0 ? opacity : 1.0; }

REALpicture BlendPictures(REALpicture receiver, REALpicture source, REALpicture mask, double opacity) {
    if (!receiver || !source) return nullptr;
    opacity = BlendOpacity(opacity);
    Size size = SizeOf(receiver);
    if (SizeOf(source) != size) return nullptr;
    if (mask && SizeOf(mask) != size) return nullptr;

    REALpicture pictures[kDIBs] = {receiver, source, mask};
    int count = mask ? 3 : 2;
    HGLOBAL dibs[kDIBs] = {};
    bool ready = true;
    for (int i = 0; i < count && ready; ++i) {
        dibs[i] = PictureToDIB(pictures[i], 24, nullptr);
        ready = dibs[i] != nullptr;
    }
    // Each must be 24 bits and exactly the size read above for the rows to be
    // walked together.
    BYTE *rows[kDIBs] = {};
    int locked = 0;
    while (ready && locked < count) {
        rows[locked] = LockDIB24Bits(dibs[locked], size.width, size.height);
        if (rows[locked]) ++locked;
        else ready = false;
    }

    REALpicture result = nullptr;
    if (ready) {
        size_t stride = static_cast<size_t>(DIBStride(size.width, 24));
        size_t bytes = 3 * static_cast<size_t>(size.width);  // the rest of each row is padding
        for (int32_t y = 0; y < size.height; ++y) {
            size_t at = static_cast<size_t>(y) * stride;
            if (mask)
                BlendMaskedRow(rows[kReceiver] + at, rows[kSource] + at, rows[kMask] + at, bytes, opacity);
            else
                BlendRow(rows[kReceiver] + at, rows[kSource] + at, bytes, opacity);
        }
    }
    for (int i = 0; i < locked; ++i) UnlockDIB(dibs[i]);
    if (ready) result = PictureFromDIB(dibs[kReceiver]);

    if (!result && dibs[kReceiver]) GlobalFree(dibs[kReceiver]);
    for (int i = kSource; i < count; ++i)
        if (dibs[i]) GlobalFree(dibs[i]);
    return result;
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
