// What a routine finds above a 32-bit argument when a test calls it through
// the harness: on 64-bit builds garbage, both patterns in turn, the value
// intact at its declared width; on 32-bit builds the value alone.
#include <set>

#include "tests/support/harness.h"

namespace {

uintptr_t slots[2];

// Reads its two Integers at register width, as no routine may.
void ReadsWide(uintptr_t a, double, uintptr_t b) {
    slots[0] = a;
    slots[1] = b;
}

TEST(ArgumentSlotsTest, AboveEach32BitArgumentLiesGarbageOn64BitBuilds) {
    std::set<uint32_t> upper;
    for (int call = 0; call < 2; ++call) {
        kt::CallRoutine<void>(reinterpret_cast<void *>(&ReadsWide), "ReadsWide", int32_t{-2}, 0.5, int32_t{7});
        EXPECT_EQ(static_cast<int32_t>(slots[0]), -2);
        EXPECT_EQ(static_cast<int32_t>(slots[1]), 7);
        for (uintptr_t slot : slots) upper.insert(static_cast<uint32_t>(static_cast<uint64_t>(slot) >> 32));
    }
    const std::set<uint32_t> expected = kt::kWideSlots ? std::set<uint32_t>{0x5A5A5A5Au, 0xA5A5A5A5u}
                                                       : std::set<uint32_t>{0};
    EXPECT_EQ(upper, expected);
}

}  // namespace
