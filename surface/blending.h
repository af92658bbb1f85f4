// Masked and translucent drawing: Source laid over the receiver at an
// opacity, through a mask, or both, into a new picture of the receiver's size.
// Each channel of each pixel blends on its own: v = (s − d) × w + d in IEEE
// double, limited to 0..255 and truncated to a byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/types.h"

namespace surface {

// The Double nearest to 1/255 (a little below it): a mask's weight is a
// multiplication by it, never a division by 255.
constexpr double kOneOver255 = 1.0 / 255.0;

// An opacity outside 0.0 to 1.0, on either side, counts as 1.0; so does one
// that is not a number, so that no channel is ever blended from a NaN.
double BlendOpacity(double opacity);

// The rows must not overlap; weights and opacities lie in 0.0 to 1.0, as
// BlendOpacity gives them.
// BlendRow(dest, source, count, weight): each of the `count` bytes of dest
// becomes (source − dest) × weight + dest, limited to 0..255, truncated.
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
// BlendMaskedRow(dest, source, mask, count, opacity): the same, each byte
// weighted by (255 − mask) × opacity × kOneOver255 from the mask's byte at
// the same place.
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);

// BlendPictures(receiver, source, mask or nil, opacity): a new picture of the
// receiver with source blended over it. Nil for a nil receiver or source
// (the host is not called), a source or mask whose size differs from the
// receiver's (nothing is drawn), or any conversion or picture that fails.
REALpicture BlendPictures(REALpicture receiver, REALpicture source, REALpicture mask, double opacity);

// The routines of the three "kpl_DrawPicture" declarations.
REALpicture DrawPictureMaskOpacity(REALpicture receiver, REALpicture source, REALpicture mask, double opacity);
REALpicture DrawPictureMask(REALpicture receiver, REALpicture source, REALpicture mask);
REALpicture DrawPictureOpacity(REALpicture receiver, REALpicture source, double opacity);

}  // namespace surface
