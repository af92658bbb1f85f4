// One colour plane of a picture, as a block or as a picture.
#pragma once

#include "host/types.h"

namespace surface {

REALmemoryBlock GetPlaneMemoryBlock(REALpicture picture, int32_t plane);
REALpicture GetPlanePicture(REALpicture picture, int32_t plane, RBBooleanArg bw);

}  // namespace surface
