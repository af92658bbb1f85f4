// The Windows tool's text conventions as pure functions: CR LF line ends,
// and a UTF-8 sequence never cut between two writes to a console.
#include <gtest/gtest.h>

#include "tools/kaprel-host/text_output.h"

namespace {

struct CrlfCase {
    const char *text;
    bool afterCr;  // the last byte before was a CR
    const char *expected;
};

TEST(TextOutput, EachLineEndBecomesCrLfOnce) {
    const CrlfCase cases[] = {
        {"", false, ""},
        {"a\n", false, "a\r\n"},
        {"\n\n", false, "\r\n\r\n"},
        {"a\r\nb\n", false, "a\r\nb\r\n"},
        {"\n", true, "\n"},  // a CR LF split between two writes
        {"\r", false, "\r"},  // a CR alone stays as it is
        {"a\rb\n", false, "a\rb\r\n"},
    };
    for (const CrlfCase &c : cases) {
        SCOPED_TRACE(c.text);
        bool afterCr = c.afterCr;
        EXPECT_EQ(lang::WithCrlf(c.text, afterCr), c.expected);
    }
    // The CR at the end of one write and the LF at the start of the next.
    bool afterCr = false;
    EXPECT_EQ(lang::WithCrlf("x\r", afterCr), "x\r");
    EXPECT_TRUE(afterCr);
    EXPECT_EQ(lang::WithCrlf("\ny", afterCr), "\ny");
}

struct Utf8Case {
    const char *bytes;
    size_t complete;
};

TEST(TextOutput, AnIncompleteUtf8SequenceAtTheEndWaits) {
    const Utf8Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xE3\x81\x82", 4},  // U+3042 whole
        {"a\xE3\x81", 1},      // its first two bytes
        {"a\xE3", 1},
        {"\xC3\xA9", 2},       // U+00E9
        {"\xC3", 0},
        {"\xF0\x9F\x98\x80", 4},  // U+1F600
        {"\xF0\x9F\x98", 0},
        {"\x80\x80\x80\x80", 4},  // no lead byte: nothing to wait for
        {"a\xFF", 2},             // no UTF-8 at all
    };
    for (const Utf8Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lang::CompleteUtf8(c.bytes), c.complete);
    }
}

}  // namespace
