#include "tests/support/snapshots.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/support/pictures.h"

namespace kt {

void ExpectNothingLeftSince(const rbhost::Snapshot &before, const std::string &where) {
    const std::string prefix = where.empty() ? "" : where + ": ";
    rbhost::Snapshot now = rbhost::TakeSnapshot();
    EXPECT_TRUE(now == before) << prefix << "left behind: " << before.Difference(now);
    for (const std::string &misuse : rbhost::Misuses()) ADD_FAILURE() << prefix << "host misuse: " << misuse;
}

void SettleFirstLoads(const std::vector<std::string> &libraries) {
    CountPlatformObjects();
    rbhost::TakeSnapshot();
    for (const std::string &name : libraries) {
        rbhost::LoadedLibrary first = rbhost::LoadPlugin(LibraryPath(name));
        rbhost::UnloadPlugin(first);
    }
}

}  // namespace kt
