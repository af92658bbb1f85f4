// Profiles along a segment: samples from Pt1 towards Pt2, Scale per pixel
// of length, Pt2 itself never sampled.
#pragma once

#include <cstdint>

#include "host/types.h"

namespace surface {

REALmemoryBlock GetLineMemoryBlock(REALpicture picture, int32_t plane, REALobject pt1, REALobject pt2, double scale);
REALpicture GetLinePicture(REALpicture picture, REALobject pt1, REALobject pt2, double scale);

}  // namespace surface
