// Cases that load a library afresh into an empty registry, so that its
// accessors look every service up anew, and unload it at their end, before
// HostTest checks that nothing was left.
#pragma once

#include <string>

#include "tests/support/harness.h"
#include "tests/support/pictures.h"

namespace kt {

class FreshLoadTest : public HostTest {
protected:
    void SetUp() override {
        CountPlatformObjects();
        HostTest::SetUp();
    }
    void LoadAfresh(const std::string &name) {
        rbhost::ClearRegistry();
        rbhost::ClearCallLog();
        library_ = rbhost::LoadPlugin(LibraryPath(name));
        ASSERT_TRUE(library_.ok()) << name;
    }
    void TearDown() override {
        rbhost::UnloadPlugin(library_);
        HostTest::TearDown();
    }

private:
    rbhost::LoadedLibrary library_;
};

}  // namespace kt
