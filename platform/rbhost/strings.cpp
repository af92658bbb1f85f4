// Strings in the contract's layout, with lock counts.
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/rbhost/internal.h"
#include "platform/rbhost/records.h"

namespace rbhost {

namespace {

// Makes and destroys the host's Strings and supplies the services that build, lock and read them.
// The text sits in an RBStringObject, whose layout libraries know, while the lock count and a
// length-prefixed copy sit in a side map keyed by the object's address. MakeString enters a String
// in both the map and the host's objects, and DestroyString takes down the map entry, the buffer
// and the object.
struct StringExtra {
    int locks = 0;
    unsigned char pstring[256] = {};
};

// References into an unordered_map survive rehashing, so a pointer to an entry's pstring holds
// until that String is destroyed.
std::unordered_map<const void *, StringExtra> &extras() {
    static std::unordered_map<const void *, StringExtra> e;
    return e;
}

void DestroyString(void *object) {
    RBStringObject *s = static_cast<RBStringObject *>(object);
    // Must come before the erase: afterwards the lookup would create a fresh entry with 0 locks
    // and the misuse would go unseen.
    if (extras()[object].locks != 0) NoteMisuse("a String destroyed while locked");
    extras().erase(object);
    HostFree(s->buffer);
    HostDelete(s);
}

// Null when there is no memory for it: the host's services give no
// exception to a library.
RBStringObject *MakeString(const char *bytes, int32_t length) {
    RBStringObject *s = HostNew<RBStringObject>();
    if (!s) {
        NoteShortfall("a String", length);
        return nullptr;
    }
    // Byte 0 is the host's own; the text starts at byte 1. A NUL follows the
    // text for the host's convenience, but plug-ins must not rely on it.
    s->buffer = static_cast<unsigned char *>(HostAllocate(static_cast<size_t>(length) + 2));
    if (!s->buffer) {
        HostDelete(s);
        NoteShortfall("a String", length);
        return nullptr;
    }
    s->buffer[0] = 0xA5;
    // For an empty String bytes may be null, which memcpy must not be given even for 0 bytes.
    if (length > 0) std::memcpy(s->buffer + 1, bytes, static_cast<size_t>(length));
    s->buffer[length + 1] = 0;
    s->length = length;
    s->word0 = 0x52425354;  // "RBST"
    // Both steps can throw when memory runs out, and an exception must not reach the library, so
    // everything made so far is undone. Erasing an entry that was never added does nothing.
    try {
        extras()[s];
        EnterObject(s, Kind::String, &DestroyString);
    } catch (const std::bad_alloc &) {
        extras().erase(s);
        HostFree(s->buffer);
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

// The result belongs to the String's entry: the next call for the same String overwrites it.
const unsigned char *GetPStringService(void *string) {
    LogCall("StringGetPString", string);
    if (!string || !IsLive(string, Kind::String)) return nullptr;
    const RBStringObject *s = static_cast<const RBStringObject *>(string);
    StringExtra &extra = extras()[string];
    // One length byte can say at most 255, so a text of 300 bytes is cut to its first 255 here,
    // while StringBytes gives all 300.
    int32_t n = s->length > 255 ? 255 : s->length;
    extra.pstring[0] = static_cast<unsigned char>(n);
    if (n > 0) std::memcpy(extra.pstring + 1, s->buffer + 1, static_cast<size_t>(n));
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
