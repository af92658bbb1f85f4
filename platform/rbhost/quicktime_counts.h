// The stand-in QuickTime as the stand-in host sees it: the control table of
// a loaded module, and its live movies, controllers, pictures and misuses in
// every snapshot.
#pragma once

#include "platform/quicktime/standin_control.h"

namespace rbhost {

// The control table of a loaded stand-in module of this version, or null.
const QTStandInControl *QuickTimeControlOf(void *module);

// Puts what that module has live into every snapshot from now on.
void CountQuickTimeObjects(const QTStandInControl *control);

}  // namespace rbhost
