// The four substring methods, called as the host calls them.
#include <climits>

#include "tests/support/harness.h"
#include "tests/support/text_declarations.h"

namespace {

using tx::kLenMid;
using tx::kLenMidB;
using tx::kMid;
using tx::kMidB;

enum class Method { Mid, MidB, LenMid, LenMidB };

const char *DeclarationOf(Method m) {
    switch (m) {
        case Method::Mid: return kMid;
        case Method::MidB: return kMidB;
        case Method::LenMid: return kLenMid;
        case Method::LenMidB: return kLenMidB;
    }
    return "";
}

bool TakesLength(Method m) { return m == Method::LenMid || m == Method::LenMidB; }

class SubstringTest : public kt::HostTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kt::Library("KaprelText").ok());
        kt::HostTest::SetUp();
    }

    // Calls the method on a String of `source` (nil when null) and returns
    // the result's bytes, checking the String discipline on the way. The
    // text ends against a page with no access, or before the readable byte
    // `next` when one is given.
    std::string Call(Method m, const std::string *source, int32_t start, int32_t length = 0, int next = -1) {
        kt::Owned string(!source ? nullptr
                         : next < 0 ? rbhost::NewString(*source)
                                    : rbhost::NewStringFollowedBy(*source, static_cast<unsigned char>(next)));
        EXPECT_TRUE(string || !source) << "no String of " << source->size() << " bytes";
        rbhost::ClearCallLog();
        void *s = const_cast<void *>(string.get());
        void *result = TakesLength(m) ? kt::CallGlobal<void *>(DeclarationOf(m), s, start, length)
                                      : kt::CallGlobal<void *>(DeclarationOf(m), s, start);
        kt::Owned owned(result);
        EXPECT_NE(result, nullptr) << "a String always comes back";
        int locks = 0, unlocks = 0;
        for (const rbhost::Call &call : rbhost::CallLog()) {
            if (call.service == "REALLockString") {
                ++locks;
                EXPECT_EQ(call.object, s);
                EXPECT_EQ(unlocks, 0) << "locked after unlocking";
            }
            if (call.service == "REALUnlockString") {
                ++unlocks;
                EXPECT_EQ(call.object, s);
            }
        }
        EXPECT_EQ(locks, 1) << "REALLockString once per call";
        EXPECT_EQ(unlocks, 1) << "REALUnlockString once per call";
        if (string) {
            EXPECT_EQ(rbhost::StringBytes(string.get()), *source) << "the source is never changed";
        }
        return rbhost::StringBytes(result);
    }
};

struct Case {
    const char *what;
    Method method;
    std::string source;
    int32_t start;
    int32_t length;
    std::string expected;
};

// 41 42 82 A0 83 41 B1 43: A, B, two two-byte characters, half-width B1, C.
const std::string kExample = kt::Bytes({0x41, 0x42, 0x82, 0xA0, 0x83, 0x41, 0xB1, 0x43});

const Case kCases[] = {
    // The worked example.
    {"Mid 3", Method::Mid, kExample, 3, 0, kt::Bytes({0x82, 0xA0, 0x83, 0x41, 0xB1, 0x43})},
    {"Mid 6", Method::Mid, kExample, 6, 0, kt::Bytes({0x43})},
    {"Mid 7", Method::Mid, kExample, 7, 0, ""},
    {"LenMid 3,2", Method::LenMid, kExample, 3, 2, kt::Bytes({0x82, 0xA0, 0x83, 0x41})},
    {"LenMid 5,10", Method::LenMid, kExample, 5, 10, kt::Bytes({0xB1, 0x43})},
    {"MidB 4", Method::MidB, kExample, 4, 0, kt::Bytes({0xA0, 0x83, 0x41, 0xB1, 0x43})},
    {"MidB 8", Method::MidB, kExample, 8, 0, kt::Bytes({0x43})},
    {"MidB 9", Method::MidB, kExample, 9, 0, ""},
    {"LenMidB 3,2", Method::LenMidB, kExample, 3, 2, kt::Bytes({0x82, 0xA0})},
    {"LenMidB 7,5", Method::LenMidB, kExample, 7, 5, kt::Bytes({0xB1, 0x43})},
    // Start 1 gives every byte.
    {"Mid 1", Method::Mid, kExample, 1, 0, kExample},
    {"MidB 1", Method::MidB, kExample, 1, 0, kExample},
    // Start and Length 0 or negative.
    {"Mid 0", Method::Mid, kExample, 0, 0, ""},
    {"Mid -1", Method::Mid, kExample, -1, 0, ""},
    {"MidB 0", Method::MidB, kExample, 0, 0, ""},
    {"MidB min", Method::MidB, kExample, INT32_MIN, 0, ""},
    {"LenMid 0,2", Method::LenMid, kExample, 0, 2, ""},
    {"LenMid 1,0", Method::LenMid, kExample, 1, 0, ""},
    {"LenMid 1,-3", Method::LenMid, kExample, 1, -3, ""},
    {"LenMidB -5,2", Method::LenMidB, kExample, -5, 2, ""},
    {"LenMidB 1,0", Method::LenMidB, kExample, 1, 0, ""},
    {"LenMidB 1,min", Method::LenMidB, kExample, 1, INT32_MIN, ""},
    // A lead byte before a byte that is no trail byte stands alone.
    {"81 20 41 LenMid 2,1", Method::LenMid, kt::Bytes({0x81, 0x20, 0x41}), 2, 1, kt::Bytes({0x20})},
    {"81 20 41 Mid 2", Method::Mid, kt::Bytes({0x81, 0x20, 0x41}), 2, 0, kt::Bytes({0x20, 0x41})},
    // A lead byte as the last byte is a character of its own.
    {"41 82 Mid 2", Method::Mid, kt::Bytes({0x41, 0x82}), 2, 0, kt::Bytes({0x82})},
    {"41 82 LenMid 1,2", Method::LenMid, kt::Bytes({0x41, 0x82}), 1, 2, kt::Bytes({0x41, 0x82})},
    {"41 82 Mid 3", Method::Mid, kt::Bytes({0x41, 0x82}), 3, 0, ""},
    // 0x7F is no trail byte; 0xFC is both a lead and a trail byte.
    {"82 7F 41 Mid 2", Method::Mid, kt::Bytes({0x82, 0x7F, 0x41}), 2, 0, kt::Bytes({0x7F, 0x41})},
    {"FC FC 41 Mid 2", Method::Mid, kt::Bytes({0xFC, 0xFC, 0x41}), 2, 0, kt::Bytes({0x41})},
    // One-byte characters wherever they stand, even before a trail byte.
    {"80 A0 DF FD FF Mid 3", Method::Mid, kt::Bytes({0x80, 0x41, 0xA0, 0x41, 0xDF, 0x41, 0xFD, 0x41, 0xFF, 0x41}), 3, 0,
     kt::Bytes({0xA0, 0x41, 0xDF, 0x41, 0xFD, 0x41, 0xFF, 0x41})},
    {"E0 lead LenMid 1,1", Method::LenMid, kt::Bytes({0xE0, 0x80, 0x41}), 1, 1, kt::Bytes({0xE0, 0x80})},
    {"9F lead, FC trail", Method::Mid, kt::Bytes({0x9F, 0xFC, 0x41}), 2, 0, kt::Bytes({0x41})},
    {"A0 is no lead", Method::Mid, kt::Bytes({0xA0, 0x41, 0x42}), 2, 0, kt::Bytes({0x41, 0x42})},
    {"FD is no trail", Method::Mid, kt::Bytes({0x81, 0xFD, 0x42}), 2, 0, kt::Bytes({0xFD, 0x42})},
    {"3F is no trail", Method::Mid, kt::Bytes({0x81, 0x3F, 0x42}), 2, 0, kt::Bytes({0x3F, 0x42})},
    // A Length past the end gives the rest.
    {"LenMid past end", Method::LenMid, kExample, 2, 100, kt::Bytes({0x42, 0x82, 0xA0, 0x83, 0x41, 0xB1, 0x43})},
    {"LenMidB past end", Method::LenMidB, kExample, 6, 100, kt::Bytes({0x41, 0xB1, 0x43})},
    // Huge positions stay inside the text and return at once.
    {"LenMidB 5,max", Method::LenMidB, kExample, 5, INT32_MAX, kt::Bytes({0x83, 0x41, 0xB1, 0x43})},
    {"LenMidB max,max", Method::LenMidB, kExample, INT32_MAX, INT32_MAX, ""},
    {"LenMid 5,max", Method::LenMid, kExample, 5, INT32_MAX, kt::Bytes({0xB1, 0x43})},
    {"LenMid max,1", Method::LenMid, kExample, INT32_MAX, 1, ""},
    {"Mid max", Method::Mid, kExample, INT32_MAX, 0, ""},
    {"MidB max", Method::MidB, kExample, INT32_MAX, 0, ""},
    // Empty text.
    {"Mid empty", Method::Mid, "", 1, 0, ""},
    {"LenMidB empty", Method::LenMidB, "", 1, 1, ""},
    // Bytes are only selected: NULs pass through.
    {"NULs", Method::MidB, kt::Bytes({0x00, 0x41, 0x00}), 2, 0, kt::Bytes({0x41, 0x00})},
};

// Each case with its text followed by a trail byte, which a read past the
// text would pair with a last lead byte, and against a page with no access.
TEST_F(SubstringTest, CasesGiveTheirBytes) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kt::Hex(Call(c.method, &c.source, c.start, c.length, 0x40)), kt::Hex(c.expected))
            << "followed by 40";
        EXPECT_EQ(kt::Hex(Call(c.method, &c.source, c.start, c.length)), kt::Hex(c.expected));
    }
}

// Sources whose length a 16-bit count would cut (32,767 is the last it
// holds as signed), and one of a few MiB: a double-byte character first,
// one-byte characters, a double-byte character, and a lead byte last, so
// that n - 2 characters end at byte n.
TEST_F(SubstringTest, LongSourcesAreTakenToTheirLastByte) {
    for (int32_t n : {32767, 32768, 65537, (3 << 20) + 5}) {
        SCOPED_TRACE(n);
        std::string source = "\x82\xA0" + std::string(static_cast<size_t>(n) - 5, 'A') + "\x83\x40\x82";
        const int32_t characters = n - 2;
        const std::string *s = &source;
        for (int next : {0x40, -1}) {
            SCOPED_TRACE(next < 0 ? "against a page with no access" : "followed by 40");
            EXPECT_EQ(kt::Hex(Call(Method::Mid, s, characters, 0, next)), "82");
            EXPECT_EQ(kt::Hex(Call(Method::Mid, s, characters - 1, 0, next)), "83 40 82");
            EXPECT_EQ(Call(Method::Mid, s, characters + 1, 0, next), "");
            EXPECT_EQ(kt::Hex(Call(Method::LenMid, s, characters - 1, 1, next)), "83 40");
            EXPECT_EQ(kt::Hex(Call(Method::LenMid, s, characters, 2, next)), "82");
            EXPECT_EQ(Call(Method::LenMid, s, 2, n, next), source.substr(2));
            EXPECT_EQ(Call(Method::Mid, s, 1, 0, next).size(), static_cast<size_t>(n));
            EXPECT_EQ(kt::Hex(Call(Method::MidB, s, n, 0, next)), "82");
            EXPECT_EQ(Call(Method::MidB, s, n + 1, 0, next), "");
            EXPECT_EQ(kt::Hex(Call(Method::LenMidB, s, n - 1, 5, next)), "40 82");
            EXPECT_EQ(Call(Method::LenMidB, s, 1, n, next).size(), static_cast<size_t>(n));
        }
    }
}

TEST_F(SubstringTest, NilSourceGivesTheEmptyStringAndStillLocks) {
    for (Method m : {Method::Mid, Method::MidB, Method::LenMid, Method::LenMidB}) {
        SCOPED_TRACE(DeclarationOf(m));
        EXPECT_EQ(Call(m, nullptr, 1, 5), "");
    }
}

// The walk never reads at or past byte n, even where a lead byte ends the
// text: the page after the text has no access, or a trail byte follows it.
TEST_F(SubstringTest, ReadsNothingPastTheText) {
    // 82 is both a lead and a trail byte: 499 pairs, then a lone lead byte.
    std::string lead(999, '\x82');
    for (int next : {0x82, 0x40, -1}) {
        SCOPED_TRACE(next);
        EXPECT_EQ(Call(Method::LenMid, &lead, 1, 1000, next).size(), 999u);
        EXPECT_EQ(Call(Method::Mid, &lead, 500, 0, next), "\x82");
        EXPECT_EQ(Call(Method::LenMid, &lead, 500, 5, next), "\x82");
        EXPECT_EQ(Call(Method::Mid, &lead, 501, 0, next), "");
    }
}

// With its log off the host keeps no record of the calls but still counts
// them, for planned failures; a reset logs them again.
TEST_F(SubstringTest, TheHostCountsCallsWithItsLogOff) {
    kt::Owned source(rbhost::NewString("abc"));
    kt::Owned logged(kt::CallGlobal<void *>(kMid, const_cast<void *>(source.get()), 2));
    ASSERT_FALSE(rbhost::CallLog().empty());
    rbhost::RecordCalls(false);
    EXPECT_TRUE(rbhost::CallLog().empty());
    int locks = rbhost::CallsOf("REALLockString");
    kt::Owned result(kt::CallGlobal<void *>(kMid, const_cast<void *>(source.get()), 2));
    EXPECT_EQ(rbhost::StringBytes(result.get()), "bc");
    EXPECT_TRUE(rbhost::CallLog().empty());
    EXPECT_EQ(rbhost::CallsOf("REALLockString"), locks + 1);
    rbhost::ResetForTest();
    kt::Owned again(kt::CallGlobal<void *>(kMid, const_cast<void *>(source.get()), 2));
    EXPECT_FALSE(rbhost::CallLog().empty());
}

}  // namespace
