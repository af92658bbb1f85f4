// The platform's live objects in every snapshot. The project's own Win32
// counts everything. Real Windows lists neither GDI objects nor global
// blocks of one module: under Windows the tests count them through the
// imports of the modules they load (tests/support/import_hooks.h).
#include "platform/rbhost/internal.h"
#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"

namespace rbhost {

#ifndef _WIN32

namespace {

void ContributePlatform(Snapshot &snapshot) {
    snapshot.counts["global blocks"] = KaprelLiveGlobalBlocks();
    snapshot.counts["global locks"] = KaprelGlobalLocks();
    snapshot.counts["GDI objects"] = KaprelLiveGdiObjects();
    snapshot.counts["device contexts"] = KaprelLiveDCs();
    int misuses = KaprelMemoryGdiMisuses();
    snapshot.counts["Win32 misuses"] = misuses;
    // The last one by name, so that a difference says what it was.
    if (misuses > 0) snapshot.counts[std::string("Win32 misuse: ") + KaprelLastMemoryGdiMisuse()] = 1;
}

}  // namespace

void CountPlatformObjects() { AddSnapshotContributor(&ContributePlatform); }

#endif

}  // namespace rbhost
