// What a plug-in reads of the stand-in host by address ends where it ends:
// the byte after a String's text, after a MemoryBlock's bytes and after the
// 256 bytes of a length-prefixed copy cannot be read, and the bytes the
// contract leaves undefined are not zero.
#include <cstring>

#include "platform/rbhost/records.h"
#include "tests/platform/rbhost/readable.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"

namespace {

class HostBytesTest : public kt::HostTest {};

template <typename Fn>
Fn Service(const char *name) {
    return reinterpret_cast<Fn>(rbhost::Resolve(name));
}

// Lengths about a page: the text alone, with the host's byte before it, or
// both filling whole pages, and longer.
const size_t kLengths[] = {0, 1, 2, 4094, 4095, 4096, 4097, 8191, 65535, 65537, 300000};

TEST_F(HostBytesTest, AStringsTextEndsAgainstAPageWithNoAccess) {
    for (size_t n : kLengths) {
        SCOPED_TRACE(n);
        std::string text(n, 'x');
        for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(0x81 + i % 3);
        kt::Owned s(rbhost::NewString(text));
        ASSERT_TRUE(s);
        const rbhost::RBStringObject *record = s.as<const rbhost::RBStringObject *>();
        EXPECT_EQ(record->length, static_cast<int32_t>(n));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(record->buffer + 1), n), text);
        EXPECT_TRUE(kt::Readable(record->buffer + n)) << "the last byte of the text (or the host's byte)";
        EXPECT_FALSE(kt::Readable(record->buffer + n + 1)) << "the byte after the text";
        kt::Owned followed(rbhost::NewStringFollowedBy(text, 0x40));
        ASSERT_TRUE(followed);
        const rbhost::RBStringObject *other = followed.as<const rbhost::RBStringObject *>();
        EXPECT_EQ(rbhost::StringBytes(followed.get()), text);
        EXPECT_EQ(other->buffer[n + 1], 0x40);
        EXPECT_FALSE(kt::Readable(other->buffer + n + 2)) << "the byte after the one that follows the text";
    }
}

// On 64 bits the four bytes after the 32-bit length are the record's
// padding: a length read at pointer width must not come out right.
TEST_F(HostBytesTest, TheStringRecordsPaddingIsNotZero) {
    if (sizeof(void *) < 8) GTEST_SKIP() << "no padding in a 32-bit String";
    for (int i = 0; i < 8; ++i) {
        kt::Owned s(rbhost::NewString("abc"));
        const unsigned char *record = s.as<const unsigned char *>();
        int64_t wide;
        std::memcpy(&wide, record + offsetof(rbhost::RBStringObject, length), sizeof wide);
        EXPECT_NE(wide, 3) << "String " << i << ": its length read with the padding";
    }
}

TEST_F(HostBytesTest, AMemoryBlockIsZeroAndEndsAgainstAPageWithNoAccess) {
    auto getPtr = Service<void *(*)(void *)>("memoryBlockGetPtr");
    auto newBlock = Service<void *(*)(int32_t)>("newMemoryBlock");
    for (size_t n : kLengths) {
        SCOPED_TRACE(n);
        // Each size twice, so that a block made where another was is zero too.
        for (int round = 0; round < 2; ++round) {
            kt::Owned block(newBlock(static_cast<int32_t>(n)));
            ASSERT_TRUE(block);
            unsigned char *bytes = static_cast<unsigned char *>(getPtr(block.as<void *>()));
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(rbhost::MemoryBlockBytes(block.get()), std::string(n, '\0'));
            if (n > 0) {
                EXPECT_TRUE(kt::Readable(bytes + n - 1));
            }
            EXPECT_FALSE(kt::Readable(bytes + n)) << "the byte after the block";
            std::memset(bytes, 0x5A, n);
        }
        kt::Owned filled(rbhost::NewMemoryBlock(std::string(n, '\x11')));
        EXPECT_FALSE(kt::Readable(static_cast<unsigned char *>(getPtr(filled.as<void *>())) + n));
    }
}

// A length byte and the text cut to 255 bytes; after the text up to the
// 256th byte not zero, and nothing readable after that.
TEST_F(HostBytesTest, ALengthPrefixedCopyHasNoZerosAfterItsTextAndEndsAfter256Bytes) {
    auto pstring = Service<const unsigned char *(*)(void *)>("StringGetPString");
    for (size_t n : {size_t(0), size_t(1), size_t(17), size_t(254), size_t(255), size_t(256), size_t(1000)}) {
        SCOPED_TRACE(n);
        std::string text(n, 'p');
        kt::Owned s(rbhost::NewString(text));
        const unsigned char *p = pstring(s.as<void *>());
        ASSERT_NE(p, nullptr);
        size_t kept = n < 255 ? n : 255;
        EXPECT_EQ(p[0], kept);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(p + 1), kept), text.substr(0, kept));
        for (size_t i = kept + 1; i < 256; ++i) EXPECT_NE(p[i], 0) << "byte " << i;
        EXPECT_FALSE(kt::Readable(p + 256));
    }
}

}  // namespace
