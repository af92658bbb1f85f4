// Colour pictures assembled from planes: from byte rasters in blocks, and
// from the planes of three pictures. MergePlaneMemoryBlock is also how the
// line profiles and the resampling build their results.
#pragma once

#include "host/types.h"

namespace surface {

REALpicture MergePlaneMemoryBlock(int32_t w, int32_t h, REALmemoryBlock r, REALmemoryBlock g, REALmemoryBlock b);
REALpicture MergePlanePicture(REALpicture r, REALpicture g, REALpicture b);

}  // namespace surface
