// The QuickTime movie controller behind a MoviePlayer, fetched afresh in
// every call, and its actions as the controller takes them: a set action's
// number or Boolean travels in params itself, a get action's variable goes
// by address at the width the controller fills.
#pragma once

#include <cstdint>

#include "host/types.h"
#include "platform/quicktime/quicktime_dispatch.h"

namespace movie {

// The player's controller; null when it has none.
QTMovieController ControllerOf(REALmoviePlayer player);
// The controller's movie, MCGetIndMovie(controller, 0); null when none.
QTMovie MovieOf(QTMovieController controller);

// A set action with its number in params.
void SetAction(QTMovieController controller, int16_t action, intptr_t value);
// A get action into a one-byte Boolean preset False.
RBBoolean GetBooleanAction(QTMovieController controller, int16_t action);

}  // namespace movie
