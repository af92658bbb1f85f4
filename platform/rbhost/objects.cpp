// The object table: kinds, references, REALUnlockObject, snapshots.
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "platform/rbhost/internal.h"

namespace rbhost {

namespace {

// Keeps one table from an object's address to its kind, reference count and destroyer. EnterObject
// starts the count at 1, Retain and Release move it, and the Release that ends it takes the entry
// out and runs the destroyer. Misuses gather beside the table until ClearMisuses, and TakeSnapshot
// turns the table into named counts that Difference compares.
struct Entry {
    Kind kind;
    int references;
    Destroyer destroy;
};

struct Objects {
    std::unordered_map<const void *, Entry> live;
    std::vector<std::string> misuses;
    std::vector<SnapshotContributor> contributors;
};

// Made at first use, so a call during another file's static initialisation still finds it ready.
Objects &objects() {
    static Objects o;
    return o;
}

// A kind left out here gets no live count in snapshots, though its references are still summed.
const Kind kAllKinds[] = {Kind::String, Kind::Picture, Kind::MemoryBlock, Kind::Movie,
                          Kind::MoviePlayer, Kind::FolderItem, Kind::Instance};

void UnlockObjectService(void *object) {
    LogCall("REALUnlockObject", object);
    // Release passes over nil in silence, so the service notes it here.
    if (!object) {
        NoteMisuse("REALUnlockObject of nil");
        return;
    }
    Release(object);
}

}  // namespace

const char *KindName(Kind kind) {
    switch (kind) {
        case Kind::String: return "String";
        case Kind::Picture: return "Picture";
        case Kind::MemoryBlock: return "MemoryBlock";
        case Kind::Movie: return "Movie";
        case Kind::MoviePlayer: return "MoviePlayer";
        case Kind::FolderItem: return "FolderItem";
        case Kind::Instance: return "Instance";
    }
    return "?";
}

void EnterObject(void *object, Kind kind, Destroyer destroy) {
    objects().live[object] = Entry{kind, 1, destroy};
}

bool IsLive(const void *object, Kind kind) {
    auto it = objects().live.find(object);
    return it != objects().live.end() && it->second.kind == kind;
}

bool IsLiveObject(const void *object, Kind kind) { return IsLive(object, kind); }

void Retain(const void *object) {
    auto it = objects().live.find(object);
    if (it == objects().live.end()) {
        NoteMisuse("retain of an unknown object " + Hex(object));
        return;
    }
    it->second.references++;
}

void Release(const void *object) {
    if (!object) return;
    auto it = objects().live.find(object);
    if (it == objects().live.end()) {
        NoteMisuse("release of an unknown or dead object " + Hex(object));
        return;
    }
    if (--it->second.references > 0) return;
    Destroyer destroy = it->second.destroy;
    // The entry goes before the destroyer runs, so the object is no longer live by then and a
    // destroyer may itself release others. The destroyer was copied out first because erasing ends
    // the iterator.
    objects().live.erase(it);
    if (destroy) destroy(const_cast<void *>(object));
}

int LiveCount(Kind kind) {
    int n = 0;
    for (const auto &item : objects().live)
        if (item.second.kind == kind) ++n;
    return n;
}

void NoteMisuse(const std::string &what) { objects().misuses.push_back(what); }

// Kept in a fixed buffer: memory is short when it is noted.
namespace {
char shortfall[96];
}

void NoteShortfall(const char *what, long long bytes) noexcept {
    // A longer text is cut to 95 characters, and a newer shortfall replaces one not yet taken.
    std::snprintf(shortfall, sizeof shortfall, "%s of %lld bytes", what, bytes);
}

std::string TakeShortfall() {
    std::string what = shortfall;
    shortfall[0] = '\0';
    return what;
}
const std::vector<std::string> &Misuses() { return objects().misuses; }
void ClearMisuses() { objects().misuses.clear(); }

void AddSnapshotContributor(SnapshotContributor contributor) {
    // A second registration is dropped, or the contributor would run twice in each snapshot;
    // MakePicture registers on every call.
    for (SnapshotContributor c : objects().contributors)
        if (c == contributor) return;
    objects().contributors.push_back(contributor);
}

Snapshot TakeSnapshot() {
    Snapshot s;
    for (Kind kind : kAllKinds) s.counts[std::string("live ") + KindName(kind)] = LiveCount(kind);
    long references = 0;
    for (const auto &item : objects().live) references += item.second.references;
    s.counts["references"] = references;
    for (SnapshotContributor c : objects().contributors) c(s);
    return s;
}

std::string Snapshot::Difference(const Snapshot &later) const {
    std::ostringstream out;
    for (const auto &item : later.counts) {
        auto it = counts.find(item.first);
        // A name missing from the earlier snapshot counts as 0. With live Picture at 1 before and
        // 3 later, the text gains "live Picture: 1 -> 3; ".
        long before = it == counts.end() ? 0 : it->second;
        if (before != item.second) out << item.first << ": " << before << " -> " << item.second << "; ";
    }
    // Names that only the earlier snapshot has are missed above; one that stood at 0 is no change.
    for (const auto &item : counts)
        if (!later.counts.count(item.first) && item.second != 0) out << item.first << ": " << item.second << " -> 0; ";
    return out.str();
}

void AddObjectServices() { AddServiceFn("REALUnlockObject", &UnlockObjectService); }

}  // namespace rbhost
