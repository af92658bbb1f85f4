// The QuickTime objects behind the host's Movie and MoviePlayer, fetched
// afresh in every call. A nil object has none: the host is not asked.
#pragma once

#include "contracts/quicktime_dispatch.h"
#include "host/types.h"

namespace movie {

// The Movie's QuickTime movie; null when it has none, and for nil.
QTMovie QuickTimeMovieOf(REALmovie movie);
// The player's controller; null when it has none, and for nil.
QTMovieController ControllerOf(REALmoviePlayer player);

}  // namespace movie
