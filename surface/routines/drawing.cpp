#include <cstring>

#include "surface/cores/blend_rows.h"
#include "surface/pixels/read.h"
#include "surface/pixels/results.h"
#include "surface/routines/band_planes.h"
#include "surface/routines/band_walk.h"
#include "surface/routines/routines.h"

namespace surface {

namespace {

bool SameSize(PictureSize a, PictureSize b) { return a.width == b.width && a.height == b.height; }

// The pictures of one blend.
enum { kReceiver, kSource, kMask, kPictures };

// A new picture of the receiver with source blended over it. Nil for a nil
// receiver or source (the host is not called), a source or mask whose size
// differs from the receiver's (nothing is drawn), or any conversion or
// picture that fails. Each picture is read once; one passed twice shares
// its read.
REALpicture BlendPictures(REALpicture receiver, REALpicture source, REALpicture mask, double opacity) {
    if (!receiver || !source) return nullptr;
    const REALpicture pictures[kPictures] = {receiver, source, mask};
    PictureReads reads;
    OpenPictures(pictures, mask ? 3 : 2, &reads);
    PictureSize size = ReadOf(&reads, kReceiver)->size;
    bool sized =
        SameSize(ReadOf(&reads, kSource)->size, size) && (!mask || SameSize(ReadOf(&reads, kMask)->size, size));
    bool masked = mask != nullptr;
    double weight = BlendOpacity(opacity);
    // Source laid over the receiver, the pictures walked in step: each row of
    // the new picture starts as the receiver's pixels and the blend is
    // written into it.
    auto blend = [&](const PictureRows &rows) {
        const bool walked[kPictures] = {true, true, masked};
        return WalkBands(&reads, walked, WholeOf({rows.width, rows.height}), 0, [&](const Band bands[]) {
            const Box &box = bands[kReceiver].box;
            size_t bytes = 3 * static_cast<size_t>(box.width);  // the rest of each row is padding
            for (int32_t y = box.top; y < box.top + box.height; ++y) {
                BYTE *row = RowOf(rows, y);
                std::memcpy(row, RowIn(bands[kReceiver], y), bytes);
                if (masked) BlendMaskedRow(row, RowIn(bands[kSource], y), RowIn(bands[kMask], y), bytes, weight);
                else BlendRow(row, RowIn(bands[kSource], y), bytes, weight);
            }
            return true;
        });
    };
    REALpicture result =
        sized && Readable(*ReadOf(&reads, kReceiver)) ? NewPicture(size.width, size.height, blend) : nullptr;
    ClosePictures(&reads);
    return result;
}

}  // namespace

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
