// "Nothing left since this snapshot": host objects, memory blocks, platform
// objects and QuickTime's things, counted as the stand-ins count them (under
// Windows through the library's own imports, so no other thread's heap
// activity shows), and no misuse seen by the host.
#pragma once

#include <string>

#include "platform/rbhost/rbhost.h"

namespace kt {

// Fails the test, naming `where` and what differs, when anything counted now
// differs from `before` or the host saw a misuse.
void ExpectNothingLeftSince(const rbhost::Snapshot &before, const std::string &where = "");

}  // namespace kt
