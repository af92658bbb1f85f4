// On 64 bits, everything the stand-in host hands a library lies above 4 GiB:
// its objects, String buffers, MemoryBlock bytes, DblPoint instances and the
// pictures it builds. An address that a library kept in 32 bits then names
// nothing the host knows, or faults, instead of working by luck.
#include <sstream>

#include "platform/rbhost/records.h"
#include "tests/support/text_declarations.h"
#include "tests/surface/surface_test.h"

namespace {

// The pointer is widened to 64 bits before the shift, because shifting a 32-bit value by 32 is
// undefined. 0xFFFFFFFF gives 0 and fails, 0x100000000 gives 1 and passes. A null pointer fails
// too, so an absent object or buffer shows up as a failed row.
bool AboveFourGiB(const void *p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) >> 32 != 0; }

std::string At(const void *p) {
    std::ostringstream out;
    out << " at " << p;
    return out.str();
}

using tx::kMid;

// Reads the buffer field straight from the String's record. An empty handle gives null, which
// AboveFourGiB rejects, so the row fails without a null record being read.
const unsigned char *BufferOf(const kt::Owned &string) {
    return string ? string.as<const rbhost::RBStringObject *>()->buffer : nullptr;
}

// Asks for the address through the host's own service, the way a library gets it, and calls it
// only when there is a block.
const void *BytesOf(const kt::Owned &block) {
    auto getPtr = reinterpret_cast<void *(*)(void *)>(rbhost::Resolve("memoryBlockGetPtr"));
    return block ? getPtr(block.as<void *>()) : nullptr;
}

// The objects a library gets from the host, or passes back to it.
const char *const kObjectServices[] = {"REALLockString",          "REALUnlockString",
                                       "REALUnlockObject",        "lockPictureDescription",
                                       "unlockPictureDescription", "drawPicturePrimitive",
                                       "memoryBlockGetPtr",       "memoryBlockGetSize"};

class HostAddressesTest : public kt::HostTest {
protected:
    // A fatal failure or a skip in here keeps GoogleTest from running the test body, so the tests
    // can take it that both libraries loaded and that pointers have 64 bits.
    void SetUp() override {
        if (sizeof(void *) < 8) {
            // GTEST_SKIP returns at once, so the base set-up has to run before it on this path.
            kt::HostTest::SetUp();
            GTEST_SKIP() << "32-bit addresses";
        }
        kt::CountPlatformObjects();
        ASSERT_TRUE(kt::Library("KaprelText").ok());
        ASSERT_TRUE(kt::Library("KaprelSurface").ok());
        kt::HostTest::SetUp();
    }
};

TEST_F(HostAddressesTest, WhatTheHostMakesAndTheLibrariesBuildLiesAboveFourGiB) {
    kt::Owned text(rbhost::NewString("ABCDEF"));
    kt::Owned empty(rbhost::NewString(""));
    kt::Owned mid(kt::CallGlobal<void *>(kMid, text.as<void *>(), 2));
    // 300 by 200 pixels make a plane of 60000 bytes at one byte a pixel, the size named in the
    // table below.
    kt::Owned picture = kt::MakePicture(300, 200, kt::Fill(300, 200, 0x336699));
    kt::Owned plane = st::ObjectOf(st::kGetPlaneMemoryBlock, picture.get(), 1);
    kt::Owned grey = st::ObjectOf(st::kGetPlanePicture, picture.get(), 0, 1);
    kt::Owned block(rbhost::NewMemoryBlock(std::string(16, '\x10')));
    kt::Owned noBytes(rbhost::NewMemoryBlock(std::string()));
    kt::Owned point = st::Point(1.5, 2.5);
    // Stops here if one of these is missing, since InstanceData below is given the point without a
    // check of its own.
    ASSERT_TRUE(mid && plane && grey && point);

    // The rows hold bare addresses and own nothing; the handles above must outlive the loop. A row
    // called "its ..." belongs to the object in the row before it.
    const struct {
        const char *what;
        const void *address;
    } rows[] = {
        {"a String", text.get()},
        {"its buffer", BufferOf(text)},
        {"the empty String's buffer", BufferOf(empty)},
        {"a String the library built", mid.get()},
        {"its buffer", BufferOf(mid)},
        {"a Picture", picture.get()},
        {"a Picture the library built", grey.get()},
        {"a MemoryBlock", block.get()},
        {"its bytes", BytesOf(block)},
        {"the bytes of an empty MemoryBlock", BytesOf(noBytes)},
        {"a MemoryBlock the library made", plane.get()},
        {"its 60000 bytes", BytesOf(plane)},
        {"a DblPoint", point.get()},
        {"its class data", rbhost::InstanceData(point.get())},
    };
    for (const auto &row : rows)
        EXPECT_TRUE(AboveFourGiB(row.address)) << row.what << At(row.address);
}

// What the libraries hand back is what they were given, all 64 bits of it.
TEST_F(HostAddressesTest, EveryObjectTheLibrariesPassBackLiesAboveFourGiB) {
    kt::Owned text(rbhost::NewString("ABCDEF"));
    kt::Owned picture = kt::MakePicture(40, 30, kt::Fill(40, 30, 0x102030));
    kt::Owned mask = kt::MakePicture(40, 30, kt::Fill(40, 30, 0xFFFFFF));
    // Twelve bytes for each plane match the 4 by 3 size passed to the merge below.
    kt::Owned r(rbhost::NewMemoryBlock(std::string(12, '\x01')));
    kt::Owned g(rbhost::NewMemoryBlock(std::string(12, '\x02')));
    kt::Owned b(rbhost::NewMemoryBlock(std::string(12, '\x03')));
    kt::Owned from = st::Point(1, 2), to = st::Point(30, 20);
    // Drops the calls logged while the arguments were made, so that what is checked comes from the
    // four library calls that follow.
    rbhost::ClearCallLog();
    // The results are dropped at once: the test looks at the objects in the call log, not at what
    // the calls return.
    kt::Owned(kt::CallGlobal<void *>(kMid, text.as<void *>(), 3));
    st::ObjectOf(st::kDrawPictureMaskOpacity, picture.get(), picture.as<void *>(), mask.as<void *>(), 0.5);
    st::ObjectOf(st::kGetLineMemoryBlock, picture.get(), 2, from.as<void *>(), to.as<void *>(), 1.0);
    st::GlobalObject(st::kMergePlaneMemoryBlock, 4, 3, r.as<void *>(), g.as<void *>(), b.as<void *>());
    // Counts the addresses checked. Without it, a log with no matching call would let the loops
    // pass having tested nothing.
    int seen = 0;
    for (const rbhost::Call &call : rbhost::CallLog())
        for (const char *service : kObjectServices)
            if (call.service == service && call.object) {
                ++seen;
                EXPECT_TRUE(AboveFourGiB(call.object)) << call.service << At(call.object);
            }
    EXPECT_GT(seen, 0);
}

}  // namespace
