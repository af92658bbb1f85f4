// Where each channel of a merged picture comes from, worked out from the
// pictures given alone: the red of the first, the green of the second, the
// blue of the third, at the size of the first that is not nil.
#pragma once

#include <cstdint>

#include "surface/geometry/geometry.h"

namespace surface {

// One picture given for a channel, as far as the plan needs it.
struct MergeInput {
    int picture;     // the same number for a picture given twice; −1 for nil
    bool readable;   // of a size that can be read
    PictureSize size;
};

// kWalked: of the result's width and at least its height, read band by band
// with the others so. kRaster: any other picture that can be read, whose
// plane is read whole into a block and taken as a raster at the result's
// width from its first byte, as a block of planes would be. kZero: nil, or
// a picture that cannot be read.
enum class ChannelSource { kZero, kWalked, kRaster };

// The planes one picture gives as rasters, read once for every channel it
// is given for: planes[i] (its channel) of picture `picture`, given first
// for channel `channel`.
struct RasterRead {
    int channel;
    int count;
    int32_t planes[3];
};

struct MergePlan {
    ChannelSource source[3];
    int rasterReads;
    RasterRead rasters[3];  // in the order of their first channel
};

// PlanMerge(size, inputs): the plan for a result of `size` from inputs[k]
// for channel k. False for a size without pixels: there is nothing to make.
bool PlanMerge(PictureSize size, const MergeInput inputs[3], MergePlan *plan);

}  // namespace surface
