// The walk over a box of some pictures, band by band from the top in step,
// with the work of each band given at the call.
#pragma once

#include "surface/cores/bands.h"
#include "surface/pixels/read.h"

namespace surface {

// WalkBands(reads, walked, box, overlap, work): the box of the pictures
// given where walked[k], in the box's bands (BandRows(box.width) rows, the
// next starting `overlap` rows above the end of the one before), every
// picture drawn once per band; then work(bands) with bands[k] the band of
// the k-th picture given (no rows for one not walked). The box must lie
// within each. False as soon as a picture cannot be drawn or work gives
// false.
template <typename Work>
bool WalkBands(PictureReads *reads, const bool walked[], Box box, int32_t overlap, Work &&work) {
    BoxBands steps;
    if (!PlanBands(box, overlap, &steps) || !PrepareWalk(reads, walked, box, steps.rows)) return false;
    Band bands[kMostPictures];
    Box band = FirstBand(steps);
    do {
        if (!DrawBands(reads, walked, band, bands) || !work(static_cast<const Band *>(bands))) return false;
    } while (NextBand(steps, &band));
    return true;
}

// The bands of the whole of the k-th picture given, on its own.
template <typename Work>
bool WalkWhole(PictureReads *reads, int k, Work &&work) {
    bool walked[kMostPictures] = {};
    walked[k] = true;
    return WalkBands(reads, walked, WholeOf(ReadOf(reads, k)->size), 0, work);
}

}  // namespace surface
