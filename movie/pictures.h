// QuickTime pictures as host Pictures.
#pragma once

#include "contracts/quicktime_dispatch.h"
#include "host/types.h"

namespace movie {

// Takes the QuickTime picture over (it is killed in any case) and gives a
// new host Picture of it, or nil with nothing left allocated.
REALpicture PictureFromPICT(QTPicHandle picture);

}  // namespace movie
