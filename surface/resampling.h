// A rectangle of a picture resampled at a scale: columns and rows reached
// from its left and top edges by repeated addition of 1 / Scale.
#pragma once

#include <cstdint>

#include "host/types.h"

namespace surface {

REALpicture GetPicture(REALpicture picture, REALobject leftTop, REALobject widthHeight, double scale);

}  // namespace surface
