// The reference's pictures, made from what the tour wrote: those of the
// surface tour and those of the movie tour. Empty, with the tour's ok false,
// when something it needs is missing.
#pragma once

#include <vector>

#include "tools/doc-pictures/tour.h"

namespace pics {

std::vector<NamedPicture> SurfaceSheets(Tour &tour);
std::vector<NamedPicture> MovieSheets(Tour &tour);

}  // namespace pics
