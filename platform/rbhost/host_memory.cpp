// Where the host's objects and the bytes they hold come from.
//
// A 64-bit Windows process under Wine gets its heap, its global memory and
// its stack below 4 GiB, so an address that a plug-in cut to 32 bits would
// still work there. On 64-bit Windows this host therefore hands out memory of
// a reservation of its own above 4 GiB: objects in power-of-two blocks kept
// for reuse, small ones carved from 64 KiB slabs, big ones committed for their
// use only, so that they come as untouched zero pages and fault once freed.
// Elsewhere the C runtime's heap serves objects (natively on 64 bits it lies
// above 4 GiB already, and the sanitizers see every block).
//
// The bytes a plug-in reads by address, a String's text and a MemoryBlock's
// bytes, end where they end: they lie at the end of their pages, and the page
// after them has no access, so the first byte read past them faults on every
// build. Runs of up to 15 pages share 64 KiB slabs and are kept for reuse,
// oldest first (poisoned for the address sanitizer meanwhile); longer runs
// have space of their own, given back when freed.
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rbhost/internal.h"

#ifdef _WIN32
#include "platform/win32/win32.h"
#elif !defined(__wasi__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define RBHOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RBHOST_ASAN 1
#endif
#endif
#ifdef RBHOST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace rbhost {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kSlab = 64 * 1024;  // the system's allocation granularity on Windows

#if defined(_WIN64)

constexpr size_t kHeader = 16;          // the block's class, before its bytes
constexpr size_t kSmallest = 32;        // class 0, header included
constexpr size_t kSlabbed = 16 * 1024;  // classes up to this share slabs
constexpr int kClasses = 28;            // up to 4 GiB: any Integer size and a header
constexpr int kSpaceClasses = 48;       // runs of pages, by power of two
constexpr size_t kReserved = size_t(16) << 30;
// Chosen bases, all far above 4 GiB; the first one free is taken.
constexpr uintptr_t kBases[] = {0x0000010000000000, 0x0000020000000000, 0x0000004000000000, 0x0000001000000000};

struct Arena {
    bool tried = false;             // a reservation that failed is not tried again
    unsigned char *next = nullptr;  // the untouched rest of the reservation
    unsigned char *end = nullptr;
    std::vector<unsigned char *> free[kClasses];
    std::vector<unsigned char *> spaces[kSpaceClasses];  // runs given back, no longer committed
};

Arena &arena() {
    static Arena a;
    if (!a.tried) {
        a.tried = true;
        for (uintptr_t base : kBases) {
            void *p = VirtualAlloc(reinterpret_cast<void *>(base), kReserved, MEM_RESERVE, PAGE_NOACCESS);
            if (!p) continue;
            a.next = static_cast<unsigned char *>(p);
            a.end = a.next + kReserved;
            break;
        }
    }
    return a;
}

size_t ClassBytes(int k) { return kSmallest << k; }

bool Commit(unsigned char *p, size_t bytes) {
    return VirtualAlloc(p, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

// Untouched address space of the reservation, slab-aligned.
unsigned char *Take(Arena &a, size_t bytes) {
    bytes = (bytes + kSlab - 1) / kSlab * kSlab;
    if (!a.next || static_cast<size_t>(a.end - a.next) < bytes) return nullptr;
    unsigned char *p = a.next;
    a.next += bytes;
    return p;
}

// A block of class k whose first bytes are committed and zero.
unsigned char *BlockOf(Arena &a, int k, size_t bytes) {
    size_t size = ClassBytes(k);
    std::vector<unsigned char *> &free = a.free[k];
    if (size <= kSlabbed) {
        if (free.empty()) {
            unsigned char *slab = Take(a, kSlab);
            if (!slab || !Commit(slab, kSlab)) return nullptr;
            for (size_t at = kSlab; at >= size; at -= size) free.push_back(slab + at - size);
        }
        unsigned char *block = free.back();
        free.pop_back();
        std::memset(block, 0, size);
        return block;
    }
    if (free.empty()) {
        unsigned char *fresh = Take(a, size);
        if (!fresh) return nullptr;
        free.push_back(fresh);
    }
    unsigned char *block = free.back();
    if (!Commit(block, bytes)) return nullptr;
    free.pop_back();
    return block;
}

// The power-of-two class of a run of `bytes`, from one slab up.
int SpaceClass(size_t bytes) {
    int k = 0;
    while (k < kSpaceClasses && (kSlab << k) < bytes) ++k;
    return k;
}

// Address space with no access, at least `bytes` of it; null when there is none.
unsigned char *Reserve(size_t bytes) {
    Arena &a = arena();
    int k = SpaceClass(bytes);
    if (k == kSpaceClasses) return nullptr;
    if (!a.spaces[k].empty()) {
        unsigned char *p = a.spaces[k].back();
        a.spaces[k].pop_back();
        return p;
    }
    return Take(a, kSlab << k);
}

// What Reserve gave for the same `bytes`, no longer committed.
void Release(unsigned char *p, size_t bytes) {
    int k = SpaceClass(bytes);
    VirtualFree(p, kSlab << k, MEM_DECOMMIT);  // pages not committed included
    arena().spaces[k].push_back(p);
}

#elif defined(_WIN32)

unsigned char *Reserve(size_t bytes) {
    return static_cast<unsigned char *>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
}

bool Commit(unsigned char *p, size_t bytes) {
    return VirtualAlloc(p, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

void Release(unsigned char *p, size_t) { VirtualFree(p, 0, MEM_RELEASE); }

#elif defined(__wasi__)

// WebAssembly has one linear memory and no page protection: the bytes still
// end where they end, with nothing after them to fault on.
unsigned char *Reserve(size_t bytes) { return static_cast<unsigned char *>(std::aligned_alloc(kPage, bytes)); }

bool Commit(unsigned char *, size_t) { return true; }

void Release(unsigned char *p, size_t) { std::free(p); }

#else

unsigned char *Reserve(size_t bytes) {
    void *p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char *>(p);
}

bool Commit(unsigned char *p, size_t bytes) { return mprotect(p, bytes, PROT_READ | PROT_WRITE) == 0; }

void Release(unsigned char *p, size_t bytes) { munmap(p, bytes); }

#endif

// Bytes at the end of their pages: `pages` readable ones from `base`, then
// the page with no access.
struct Run {
    unsigned char *base;
    size_t pages;
};

constexpr size_t kPooled = kSlab / kPage - 1;  // runs up to this many pages share slabs

// Runs given back, oldest first, in storage that stops growing once it
// holds as many as were ever free at once.
class FreeRuns {
public:
    bool empty() const { return head_ == runs_.size(); }
    unsigned char *Take() {
        unsigned char *p = runs_[head_++];
        if (empty()) runs_.clear(), head_ = 0;
        return p;
    }
    void Add(unsigned char *p) {
        if (head_ > 0 && runs_.size() == runs_.capacity()) {
            runs_.erase(runs_.begin(), runs_.begin() + static_cast<ptrdiff_t>(head_));
            head_ = 0;
        }
        runs_.push_back(p);
    }

private:
    std::vector<unsigned char *> runs_;
    size_t head_ = 0;
};

struct Runs {
    FreeRuns free[kPooled + 1];                    // by pages, committed
    std::unordered_map<const void *, Run> placed;   // handed out, by first byte
};

Runs &runs() {
    static Runs r;
    return r;
}

void Poison(unsigned char *p, size_t bytes) {
#ifdef RBHOST_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p, (void)bytes;
#endif
}

void Unpoison(unsigned char *p, size_t bytes) {
#ifdef RBHOST_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p, (void)bytes;
#endif
}

// A run of `pages` readable pages with no access after them, or null.
unsigned char *RunOf(size_t pages) {
    if (pages > kPooled) {
        unsigned char *base = Reserve((pages + 1) * kPage);
        if (base && !Commit(base, pages * kPage)) {
            Release(base, (pages + 1) * kPage);
            return nullptr;
        }
        return base;
    }
    FreeRuns &free = runs().free[pages];
    if (free.empty()) {
        unsigned char *slab = Reserve(kSlab);
        if (!slab) return nullptr;
        size_t step = (pages + 1) * kPage;
        for (size_t at = 0; at + step <= kSlab; at += step)
            if (Commit(slab + at, pages * kPage)) free.Add(slab + at);
        if (free.empty()) return nullptr;
    }
    unsigned char *base = free.Take();
    Unpoison(base, pages * kPage);
    return base;
}

void GiveBack(const Run &run) {
    if (run.pages > kPooled) {
        Release(run.base, (run.pages + 1) * kPage);
        return;
    }
    Poison(run.base, run.pages * kPage);
    runs().free[run.pages].Add(run.base);
}

std::unordered_set<const void *> &blocks() {
    static std::unordered_set<const void *> b;
    return b;
}

// Objects, with their class in a header on 64-bit Windows.
void *ObjectBytes(size_t bytes) {
#if defined(_WIN64)
    int k = 0;
    while (k < kClasses && ClassBytes(k) - kHeader < bytes) ++k;
    if (k == kClasses) return nullptr;
    unsigned char *block = BlockOf(arena(), k, kHeader + bytes);
    if (!block) return nullptr;
    std::memcpy(block, &k, sizeof k);
    return block + kHeader;
#else
    return std::calloc(bytes ? bytes : 1, 1);
#endif
}

void FreeObjectBytes(void *bytes) {
#if defined(_WIN64)
    unsigned char *block = static_cast<unsigned char *>(bytes) - kHeader;
    int k;
    std::memcpy(&k, block, sizeof k);
    if (ClassBytes(k) > kSlabbed) VirtualFree(block, ClassBytes(k), MEM_DECOMMIT);  // pages not committed included
    arena().free[k].push_back(block);
#else
    std::free(bytes);
#endif
}

}  // namespace

void *HostAllocate(size_t bytes) {
    void *p = ObjectBytes(bytes);
    if (!p) return nullptr;
    RBHOST_TRY {
        blocks().insert(p);
    } RBHOST_ON_SHORTAGE {
        FreeObjectBytes(p);
        return nullptr;
    }
    return p;
}

void HostFree(void *bytes) {
    if (!bytes) return;
    if (!blocks().erase(bytes)) {
        NoteMisuse("memory freed that this host never handed out, or freed twice: " + Hex(bytes));
        return;
    }
    FreeObjectBytes(bytes);
}

void *HostAllocateAtPageEnd(size_t bytes) {
    size_t pages = bytes == 0 ? 1 : (bytes + kPage - 1) / kPage;
    if (pages > (SIZE_MAX / kPage) - 1) return nullptr;
    unsigned char *base = RunOf(pages);
    if (!base) return nullptr;
    unsigned char *first = base + pages * kPage - bytes;
    RBHOST_TRY {
        runs().placed.emplace(first, Run{base, pages});
    } RBHOST_ON_SHORTAGE {
        GiveBack(Run{base, pages});
        return nullptr;
    }
    return first;
}

void HostFreeAtPageEnd(void *bytes) {
    if (!bytes) return;
    auto it = runs().placed.find(bytes);
    if (it == runs().placed.end()) {
        NoteMisuse("bytes freed that this host never handed out, or freed twice: " + Hex(bytes));
        return;
    }
    Run run = it->second;
    runs().placed.erase(it);
    GiveBack(run);
}

}  // namespace rbhost
