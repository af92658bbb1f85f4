// The colour of a picture at a fractional position.
#pragma once

#include "host/types.h"

namespace surface {

RBColor GetPixel(REALpicture picture, double x, double y);

}  // namespace surface
