// The pixel-buffer layer linked in directly, with the binding's accessors
// pointed at the stand-in host: no registered routine reaches it yet.
#pragma once

#include "host/services.h"
#include "surface/dib_util.h"
#include "surface/pixel_buffers.h"
#include "tests/support/pictures.h"

class PixelBufferTest : public kt::HostTest {
protected:
    void SetUp() override {
        host::KeepResolver(&rbhost::Resolve);
        rbhost::Knows("newMemoryBlock");  // the host's services and their counters are in place
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
    }
    static REALpicture Picture(const kt::Owned &p) { return p.as<REALpicture>(); }
};
