// Strings in the contract's layout, with lock counts. A String's text ends
// against a page with no access, and what the contract leaves undefined (the
// record's padding, a length-prefixed copy's bytes after the text) is not zero.
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/rbhost/internal.h"
#include "platform/rbhost/records.h"

namespace rbhost {

namespace {

constexpr size_t kPStringBytes = 256;  // a length byte and at most 255 characters

struct StringExtra {
    int locks = 0;
    unsigned char *pstring = nullptr;  // made on the first StringGetPString
};

// References into an unordered_map survive rehashing, so a pointer to an entry's pstring holds
// until that String is destroyed.
std::unordered_map<const void *, StringExtra> &extras() {
    static std::unordered_map<const void *, StringExtra> e;
    return e;
}

void DestroyString(void *object) {
    RBStringObject *s = static_cast<RBStringObject *>(object);
    StringExtra &extra = extras()[object];
    if (extra.locks != 0) NoteMisuse("a String destroyed while locked");
    HostFreeAtPageEnd(extra.pstring);
    extras().erase(object);
    HostFreeAtPageEnd(s->buffer);
    HostDelete(s);
}

#if UINTPTR_MAX == UINT64_MAX
// The record's padding after the 32-bit length: a length read at pointer
// width comes out negative or beyond the text.
int32_t Padding() {
    static const uint32_t kPatterns[] = {0xA5A5A5A5u, 0x00000001u, 0xFFFFFFFFu, 0x80000000u};
    static size_t made = 0;
    return static_cast<int32_t>(kPatterns[made++ % 4]);
}
#endif

// Null when there is no memory for it: the host's services give no
// exception to a library. Byte 0 of the buffer is the host's own, the text
// starts at byte 1 and ends against a page with no access, or before the
// one byte `next` points at when a test asks for one.
RBStringObject *MakeString(const char *bytes, int32_t length, const unsigned char *next = nullptr) {
    RBStringObject *s = HostNew<RBStringObject>();
    if (!s) {
        NoteShortfall("a String", length);
        return nullptr;
    }
    size_t size = static_cast<size_t>(length) + (next ? 2 : 1);
    s->buffer = static_cast<unsigned char *>(HostAllocateAtPageEnd(size));
    if (!s->buffer) {
        HostDelete(s);
        NoteShortfall("a String", length);
        return nullptr;
    }
    s->buffer[0] = 0xA5;
    if (length > 0) std::memcpy(s->buffer + 1, bytes, static_cast<size_t>(length));
    if (next) s->buffer[length + 1] = *next;
    s->length = length;
#if UINTPTR_MAX == UINT64_MAX
    s->padding = Padding();
#endif
    s->word0 = 0x52425354;  // "RBST"
    RBHOST_TRY {
        extras()[s];
        EnterObject(s, Kind::String, &DestroyString);
    } RBHOST_ON_SHORTAGE {
        extras().erase(s);
        HostFreeAtPageEnd(s->buffer);
        HostDelete(s);
        NoteShortfall("a String", length);
        return nullptr;
    }
    return s;
}

void *BuildStringService(const char *bytes, int32_t length) {
    LogCall("REALBuildString", bytes, std::to_string(length));
    if (CallFails("REALBuildString")) return nullptr;
    // Null bytes are accepted with length 0 and give an empty String.
    if (length < 0 || (length > 0 && !bytes)) {
        NoteMisuse("REALBuildString with a bad length or null bytes");
        return nullptr;
    }
    return MakeString(bytes, length);
}

void LockStringService(void *string) {
    LogCall("REALLockString", string);
    if (!string) return;
    if (!IsLive(string, Kind::String)) {
        NoteMisuse("REALLockString of something not a live String");
        return;
    }
    extras()[string].locks++;
}

void UnlockStringService(void *string) {
    LogCall("REALUnlockString", string);
    if (!string) return;
    if (!IsLive(string, Kind::String)) {
        NoteMisuse("REALUnlockString of something not a live String");
        return;
    }
    if (--extras()[string].locks < 0) NoteMisuse("REALUnlockString without a lock");
}

// A length byte and the text cut to 255 bytes, in 256 bytes that end
// against a page with no access; the bytes after the text are not zero.
const unsigned char *GetPStringService(void *string) {
    LogCall("StringGetPString", string);
    if (!string || !IsLive(string, Kind::String)) {
        NoteMisuse("StringGetPString of something not a live String");
        return nullptr;
    }
    const RBStringObject *s = static_cast<const RBStringObject *>(string);
    StringExtra &extra = extras()[string];
    if (!extra.pstring) extra.pstring = static_cast<unsigned char *>(HostAllocateAtPageEnd(kPStringBytes));
    if (!extra.pstring) {
        NoteShortfall("a length-prefixed String", kPStringBytes);
        return nullptr;
    }
    int32_t n = s->length > 255 ? 255 : s->length;
    extra.pstring[0] = static_cast<unsigned char>(n);
    if (n > 0) std::memcpy(extra.pstring + 1, s->buffer + 1, static_cast<size_t>(n));
    for (size_t i = static_cast<size_t>(n) + 1; i < kPStringBytes; ++i)
        extra.pstring[i] = static_cast<unsigned char>(0x80 | (i * 37));
    return extra.pstring;
}

void ContributeLocks(Snapshot &snapshot) {
    long locks = 0;
    for (const auto &item : extras()) locks += item.second.locks;
    // Assigned and not added, so contributing twice to one snapshot gives the same figure.
    snapshot.counts["String locks"] = locks;
}

}  // namespace

void *NewString(const std::string &bytes) {
    // A test may make a String before any service is resolved, when AddStringServices has not run
    // yet.
    AddSnapshotContributor(&ContributeLocks);
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;  // more than its length counts
    return MakeString(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void *NewStringFollowedBy(const std::string &bytes, unsigned char next) {
    AddSnapshotContributor(&ContributeLocks);
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    return MakeString(bytes.data(), static_cast<int32_t>(bytes.size()), &next);
}

// Reads through the pointer without a liveness check, so the caller must pass a live String or
// null.
std::string StringBytes(const void *string) {
    if (!string) return {};
    const RBStringObject *s = static_cast<const RBStringObject *>(string);
    return std::string(reinterpret_cast<const char *>(s->buffer + 1), static_cast<size_t>(s->length));
}

int StringLockCount(const void *string) {
    // Uses find because operator[] would add an entry for an unknown pointer.
    auto it = extras().find(string);
    return it == extras().end() ? 0 : it->second.locks;
}

void AddStringServices() {
    AddSnapshotContributor(&ContributeLocks);
    AddServiceFn("REALBuildString", &BuildStringService);
    AddServiceFn("REALLockString", &LockStringService);
    AddServiceFn("REALUnlockString", &UnlockStringService);
    AddServiceFn("StringGetPString", &GetPStringService);
}

}  // namespace rbhost
