// Conformance tests run the same expectations against Windows' own GDI and
// kernel (under Wine) and against the project's subset; each also checks that
// it left no block, bitmap or device context behind.
#pragma once

#include "tests/support/pictures.h"

class PlatformTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
    }
};
