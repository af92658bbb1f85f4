// The band rule: how many rows of a picture one band of a read holds, and
// the bands a box is read in, from its top down.
#pragma once

#include <cstdint>

#include "surface/dib/packed_dib.h"
#include "surface/geometry/geometry.h"

namespace surface {

constexpr int64_t kBandBytes = 1 << 20;
constexpr int32_t kFewestBandRows = 4;

// BandRows(width) -> max(4, 2^20 / DIBStride(width, 24)): a band of the
// widest picture stays within about 1 MB.
constexpr int32_t BandRows(int32_t width) {
    int64_t rows = DIBStride(width, 24) > 0 ? kBandBytes / DIBStride(width, 24) : kBandBytes;
    return rows < kFewestBandRows ? kFewestBandRows : static_cast<int32_t>(rows);
}

// The bands of a box: the first at its top, each of `rows` rows but the
// last, which ends at its bottom, the next starting `overlap` rows above
// the end of the one before.
struct BoxBands {
    Box box;
    int32_t rows;     // BandRows(box.width), at most box.height
    int32_t advance;  // rows − overlap
};

// PlanBands(box, overlap, &bands); false when the bands would not advance.
inline bool PlanBands(Box box, int32_t overlap, BoxBands *bands) {
    int32_t rows = BandRows(box.width);
    if (rows > box.height) rows = box.height;
    if (overlap >= rows && rows < box.height) return false;
    *bands = {box, rows, rows - overlap};
    return true;
}

// The band from row `top` of the box on: its rows, at most bands.rows.
inline Box BandFrom(const BoxBands &bands, int32_t top) {
    int32_t bottom = bands.box.top + bands.box.height;
    return {bands.box.left, top, bands.box.width, bottom - top < bands.rows ? bottom - top : bands.rows};
}

// The first band, and the one after `band`; false after the last.
inline Box FirstBand(const BoxBands &bands) { return BandFrom(bands, bands.box.top); }
inline bool NextBand(const BoxBands &bands, Box *band) {
    if (band->top + band->height == bands.box.top + bands.box.height) return false;
    *band = BandFrom(bands, band->top + bands.advance);
    return true;
}

}  // namespace surface
