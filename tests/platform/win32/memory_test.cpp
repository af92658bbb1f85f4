// Movable global memory as the DIB utilities rely on it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/platform/win32/platform_test.h"

namespace {

// Checks what callers may expect of movable blocks: exact sizes, zeroed contents, counted locks,
// and resizing that keeps the handle. Bytes are reached only between GlobalLock and GlobalUnlock,
// and a pointer is fetched anew after a resize, since the bytes may have moved. Sizes near 4 GiB
// show how requests that cannot be met are refused and, in a 64-bit process, that a granted one is
// usable to its last byte.
class GlobalMemoryTest : public PlatformTest {};

TEST_F(GlobalMemoryTest, ZeroInitialisedBlocksHoldOnlyZeros) {
    for (SIZE_T size : {SIZE_T(1), SIZE_T(40), SIZE_T(4096), SIZE_T(100003)}) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(GlobalSize(block), size);
        const unsigned char *p = static_cast<const unsigned char *>(GlobalLock(block));
        ASSERT_NE(p, nullptr);
        size_t nonzero = 0;
        // Counting first gives one failure with a total instead of one for each byte.
        for (SIZE_T i = 0; i < size; ++i) nonzero += p[i] != 0;
        EXPECT_EQ(nonzero, 0u) << "bytes not zero in a block of " << size;
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST_F(GlobalMemoryTest, AMovableHandleIsNotTheAddressOfItsBytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    void *p = GlobalLock(block);
    EXPECT_NE(p, nullptr);
    // The handle therefore cannot be cast to a pointer; the bytes are reached through GlobalLock.
    EXPECT_NE(p, static_cast<void *>(block));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(GlobalMemoryTest, LocksAreCountedAndEachUnlockEndsOne) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    void *first = GlobalLock(block);
    void *second = GlobalLock(block);
    EXPECT_EQ(first, second) << "a locked block does not move";
    // GlobalFlags keeps the lock count in its low byte, which the mask picks out.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    // GlobalUnlock returns false both on the last unlock and on an error, so the count is read
    // afterwards to tell them apart.
    EXPECT_FALSE(GlobalUnlock(block)) << "unlocked";
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(block);
}

struct ReAllocCase {
    SIZE_T from, to;
    UINT flags;
};

TEST_F(GlobalMemoryTest, ReAllocKeepsTheContentsAndTheHandle) {
    const ReAllocCase kCases[] = {
        {40, 4096, GMEM_MOVEABLE},
        {40, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT},
        {1000, 64, GMEM_MOVEABLE},
        {64, 200000, GMEM_MOVEABLE | GMEM_ZEROINIT},
    };
    for (const ReAllocCase &c : kCases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " flags " + std::to_string(c.flags));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.from);
        unsigned char *p = static_cast<unsigned char *>(GlobalLock(block));
        // The pattern starts at 1 and repeats only after 256 bytes, so neither a zeroed nor a
        // shifted copy would match.
        for (SIZE_T i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, c.to, c.flags);
        ASSERT_EQ(grown, block) << "a movable block keeps its handle";
        EXPECT_EQ(GlobalSize(block), c.to);
        p = static_cast<unsigned char *>(GlobalLock(block));
        size_t kept = 0, zero = 0;
        // Only the shorter length can have survived. From 40 to 4096, 40 bytes must match and 4056
        // are growth; from 1000 to 64, 64 must match and nothing is growth.
        SIZE_T common = c.from < c.to ? c.from : c.to;
        for (SIZE_T i = 0; i < common; ++i) kept += p[i] == static_cast<unsigned char>(i * 7 + 1);
        for (SIZE_T i = common; i < c.to; ++i) zero += p[i] == 0;
        EXPECT_EQ(kept, common) << "contents kept";
        // Without GMEM_ZEROINIT the added bytes are undefined, so nothing is expected of them.
        if (c.flags & GMEM_ZEROINIT) {
            EXPECT_EQ(zero, c.to - common) << "the growth is zeroed";
        }
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

// A 32-bit process has no room for a block of 4 GiB - 256 bytes; a 64-bit
// one may have, but none for one of 2^64 - 256.
#ifdef _WIN64
constexpr SIZE_T kNeverMet = ~SIZE_T(0) - 0xFF;
#else
constexpr SIZE_T kNeverMet = 0xFFFFFF00u;
#endif

TEST_F(GlobalMemoryTest, AReAllocThatCannotBeMetLeavesTheBlockAsItWas) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
    static_cast<unsigned char *>(GlobalLock(block))[31] = 0x5A;
    GlobalUnlock(block);
    // Null means only that the resize failed: the old block is still there and still the caller's
    // to free. Storing the result over the only copy of the handle would lose it.
    EXPECT_EQ(GlobalReAlloc(block, kNeverMet, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(block), 32u);
    EXPECT_EQ(static_cast<unsigned char *>(GlobalLock(block))[31], 0x5A);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

#ifdef _WIN64
// Where it is granted, a block of 4 GiB - 256 bytes is whole: its size as
// asked, zero and writable at both ends, above 4 GiB at its end.
TEST_F(GlobalMemoryTest, ABlockOf4GiBIsWholeWhereItIsGranted) {
    const SIZE_T size = 0xFFFFFF00u;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    // A refusal depends on the memory the process can get, so it skips the test and does not fail
    // it.
    if (!block) GTEST_SKIP() << "this process has no room for 4 GiB";
    EXPECT_EQ(GlobalSize(block), size);
    unsigned char *p = static_cast<unsigned char *>(GlobalLock(block));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[size - 1], 0);
    p[size - 1] = 0x5A;
    EXPECT_EQ(p[size - 1], 0x5A);
    // The last byte lies 0xFFFFFEFF past the start, so this holds for any block that starts above
    // address 0x100.
    EXPECT_GT(reinterpret_cast<uintptr_t>(p + size - 1), uintptr_t(0xFFFFFFFFu));
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}
#else
TEST_F(GlobalMemoryTest, ABlockOf2GiBOrMoreIsRefused) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0xFFFFFF00u), nullptr);
}
#endif

}  // namespace
