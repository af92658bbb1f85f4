// Comparisons of sequences that name the first place where they differ,
// in place of printing both whole or saying only that they differ.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace kt {

// An item as a message shows it: bytes as numbers, 32-bit values (pixels,
// Colors) in hex.
template <typename T>
std::string ItemText(const T &item) {
    std::ostringstream text;
    text << +item;
    return text.str();
}
inline std::string ItemText(uint32_t item) {
    std::ostringstream text;
    text << "0x" << std::hex << item;
    return text.str();
}

// EXPECT_TRUE(kt::SameItems(expected, got)): on failure, the first index at
// which they differ with both values, or the two sizes where one is the
// beginning of the other.
template <typename T>
::testing::AssertionResult SameItems(const std::vector<T> &expected, const std::vector<T> &got) {
    size_t common = expected.size() < got.size() ? expected.size() : got.size();
    for (size_t i = 0; i < common; ++i)
        if (!(expected[i] == got[i]))
            return ::testing::AssertionFailure() << "item " << i << " of " << got.size() << ": " << ItemText(got[i])
                                                 << " where " << ItemText(expected[i]) << " was expected";
    if (expected.size() != got.size())
        return ::testing::AssertionFailure() << got.size() << " items where " << expected.size() << " were expected";
    return ::testing::AssertionSuccess();
}

}  // namespace kt
