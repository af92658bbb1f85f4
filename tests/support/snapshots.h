// "Nothing left since this snapshot": host objects, memory blocks, platform
// objects and QuickTime's things, counted as the stand-ins count them (under
// Windows through the library's own imports, so no other thread's heap
// activity shows), and no misuse seen by the host.
#pragma once

#include <string>
#include <vector>

#include "platform/rbhost/rbhost.h"

namespace kt {

// Fails the test, naming `where` and what differs, when anything counted now
// differs from `before` or the host saw a misuse.
void ExpectNothingLeftSince(const rbhost::Snapshot &before, const std::string &where = "");

// The platform sets itself up at the first snapshot, and Windows' loader at
// the first load after it; neither is a leak of the first case. A suite that
// loads libraries afresh in its cases calls this once, before them.
void SettleFirstLoads(const std::vector<std::string> &libraries);

}  // namespace kt
