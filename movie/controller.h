// A movie controller's movie, and its actions as the controller takes them:
// a set action's number or Boolean travels in params itself, a get action's
// variable, a time action's time record and the grow-box rectangle go by
// address at the size the controller reads or writes.
#pragma once

#include <cstdint>

#include "contracts/quicktime_dispatch.h"
#include "host/types.h"

namespace movie {

// The controller's movie, MCGetIndMovie(controller, 0); null when none.
QTMovie MovieOf(QTMovieController controller);

// A set action with its number in params.
void SetAction(QTMovieController controller, int16_t action, intptr_t value);
// A get action into a one-byte Boolean preset False.
RBBoolean GetBooleanAction(QTMovieController controller, int16_t action);

// The bytes a known action reads or writes through its params address; 0
// for a set action, whose params is its value, and for a code not known.
int32_t ActionParameterSize(int16_t action);

}  // namespace movie
