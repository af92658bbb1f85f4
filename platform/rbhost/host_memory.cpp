// Where the host's objects and the bytes they hold come from.
//
// A 64-bit Windows process under Wine gets its heap, its global memory and
// its stack below 4 GiB, so an address that a plug-in cut to 32 bits would
// still work there. On 64-bit Windows this host therefore hands out memory of
// a reservation of its own above 4 GiB, in power-of-two blocks kept for reuse:
// small ones carved from 64 KiB slabs, big ones committed for their use only,
// so that they come as untouched zero pages and fault once freed. Elsewhere
// the C runtime's heap serves (natively on 64 bits it lies above 4 GiB
// already, and the sanitizers see every block).
#include <cstdlib>
#include <cstring>

#include "platform/rbhost/internal.h"

#if defined(_WIN64)
#include <vector>

#include "platform/win32/win32.h"
#endif

namespace rbhost {

#if defined(_WIN64)

namespace {

constexpr size_t kHeader = 16;          // the block's class, before its bytes
constexpr size_t kSmallest = 32;        // class 0, header included
constexpr size_t kSlab = 64 * 1024;     // the system's allocation granularity
constexpr size_t kSlabbed = 16 * 1024;  // classes up to this share slabs
constexpr int kClasses = 28;            // up to 4 GiB: any Integer size and a header
constexpr size_t kReserved = size_t(16) << 30;
// Chosen bases, all far above 4 GiB; the first one free is taken.
constexpr uintptr_t kBases[] = {0x0000010000000000, 0x0000020000000000, 0x0000004000000000, 0x0000001000000000};

struct Arena {
    unsigned char *next = nullptr;  // the untouched rest of the reservation
    unsigned char *end = nullptr;
    std::vector<unsigned char *> free[kClasses];
};

Arena &arena() {
    static Arena a;
    if (!a.end) {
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

}  // namespace

void *HostAllocate(size_t bytes) {
    int k = 0;
    while (k < kClasses && ClassBytes(k) - kHeader < bytes) ++k;
    if (k == kClasses) return nullptr;
    Arena &a = arena();
    unsigned char *block = BlockOf(a, k, kHeader + bytes);
    if (!block) return nullptr;
    std::memcpy(block, &k, sizeof k);
    return block + kHeader;
}

void HostFree(void *bytes) {
    if (!bytes) return;
    unsigned char *block = static_cast<unsigned char *>(bytes) - kHeader;
    int k;
    std::memcpy(&k, block, sizeof k);
    if (k < 0 || k >= kClasses) return;  // not a block of this host's
    if (ClassBytes(k) > kSlabbed) VirtualFree(block, ClassBytes(k), MEM_DECOMMIT);  // pages not committed included
    arena().free[k].push_back(block);
}

#else

void *HostAllocate(size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }
void HostFree(void *bytes) { std::free(bytes); }

#endif

}  // namespace rbhost
