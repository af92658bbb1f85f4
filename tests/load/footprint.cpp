#include "tests/load/footprint.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"

#ifdef _WIN32
#include <winternl.h>
#else
#include <link.h>
#include <malloc.h>
#include <pthread.h>

#include "platform/win32/test_controls.h"

// Present when the program runs under the sanitizers. Their __cxa_atexit
// then adds an exit entry of its own, for the whole process, for each
// static destructor a library registers, so that each load of such a
// library grows the heap for good: the heap is not counted there.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
#endif

namespace load {

const char *const kNextSlot = "thread-local slot given next";
const char *const kHeapBytes = "heap bytes in use";
const char *const kGdiObjects = "GDI objects";
const char *const kModules = "modules loaded";
#ifdef _WIN32
const char *const kGlobalMemory = "heap blocks in use";  // global blocks live on the process heap
#else
const char *const kGlobalMemory = "global blocks";
#endif

namespace {

#ifdef _WIN32

// TlsAlloc gives the lowest free slot: one kept by a library moves it on.
long NextSlot() {
    DWORD slot = TlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
    return static_cast<long>(slot);
}

// Every heap of the process: the process heap (global memory, the loader's
// records) and the private ones (the system C runtime's malloc).
void Heaps(Footprint &s) {
    HANDLE heaps[256];
    DWORD n = GetProcessHeaps(256, heaps);
    long blocks = 0, bytes = 0;
    for (DWORD i = 0; i < n && i < 256; ++i) {
        PROCESS_HEAP_ENTRY entry{};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                ++blocks;
                bytes += static_cast<long>(entry.cbData);
            }
        HeapUnlock(heaps[i]);
    }
    s.Set("heaps", static_cast<long>(n));
    s.Set("heap blocks in use", blocks);
    s.Set(kHeapBytes, bytes);
}

// Windows counts a process's GDI objects; Wine says 0, but its handle table
// answers GetObjectType for a handle given by its index alone.
long GdiObjects() {
    DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted) return static_cast<long>(counted);
    long live = 0;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++live;
    return live;
}

// The loader's own list of the modules it holds, read in the process.
long Modules() {
    PEB *peb;  // the thread's TEB holds it
#ifdef _WIN64
    __asm__("movq %%gs:0x60, %0" : "=r"(peb));
#else
    __asm__("movl %%fs:0x30, %0" : "=r"(peb));
#endif
    LIST_ENTRY *head = &peb->Ldr->InMemoryOrderModuleList;
    long n = 0;
    for (LIST_ENTRY *entry = head->Flink; entry != head; entry = entry->Flink) ++n;
    return n;
}

void Platform(Footprint &s) {
    s.Set(kNextSlot, NextSlot());
    s.Set(kGdiObjects, GdiObjects());
    s.Set(kModules, Modules());
    Heaps(s);  // last: the others' own blocks are gone by then
}

#else

// pthread_key_create gives the lowest free key, as TlsAlloc does a slot.
long NextSlot() {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return -1;
    pthread_key_delete(key);
    return static_cast<long>(key);
}

long HeapBytes() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

int CountObject(struct dl_phdr_info *, size_t, void *n) {
    ++*static_cast<long *>(n);
    return 0;
}

long Modules() {
    long n = 0;
    dl_iterate_phdr(&CountObject, &n);
    return n;
}

void Platform(Footprint &s) {
    s.Set(kNextSlot, NextSlot());
    s.Set(kModules, Modules());
    s.Set(kGdiObjects, KaprelLiveGdiObjects());
    s.Set("bitmap bytes", static_cast<long>(KaprelBitmapBytes()));
    s.Set("device contexts", KaprelLiveDCs());
    s.Set(kGlobalMemory, KaprelLiveGlobalBlocks());
    s.Set("global bytes", static_cast<long>(KaprelGlobalBytes()));
    s.Set("global locks", KaprelGlobalLocks());
    s.Set("Win32 misuses", KaprelMemoryGdiMisuses());
    if (!__sanitizer_get_current_allocated_bytes)
        s.Set(kHeapBytes, HeapBytes());  // last: the others' own bytes are gone by then
}

#endif

}  // namespace

std::string WhyHeapIsNotCounted() {
#ifndef _WIN32
    if (__sanitizer_get_current_allocated_bytes) return "";
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, "glibc.malloc.tcache_count=0"))
        return "malloc's per-thread cache keeps freed blocks as in use: run with "
               "GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as ctest does";
#endif
    return "";
}

void Footprint::Set(const char *name, long value) {
    for (int i = 0; i < size; ++i)
        if (std::strcmp(counts[i].name, name) == 0) {
            counts[i].value = value;
            return;
        }
    if (size == static_cast<int>(sizeof counts / sizeof counts[0])) return;
    std::strncpy(counts[size].name, name, sizeof counts[size].name - 1);
    counts[size].name[sizeof counts[size].name - 1] = '\0';
    counts[size++].value = value;
}

long Footprint::Of(const char *name) const {
    for (int i = 0; i < size; ++i)
        if (std::strcmp(counts[i].name, name) == 0) return counts[i].value;
    return -1;
}

bool Footprint::operator==(const Footprint &other) const {
    if (size != other.size) return false;
    for (int i = 0; i < size; ++i)
        if (std::strcmp(counts[i].name, other.counts[i].name) != 0 || counts[i].value != other.counts[i].value)
            return false;
    return true;
}

Footprint TakeFootprint() {
    Footprint s;
    {
        rbhost::Snapshot host = rbhost::TakeSnapshot();  // gone before the heap is counted
        for (const auto &count : host.counts) s.Set(count.first.c_str(), count.second);
    }
    Platform(s);
    return s;
}

std::string Difference(const Footprint &before, const Footprint &after) {
    std::ostringstream out;
    for (int i = 0; i < after.size; ++i) {
        long was = before.Of(after.counts[i].name);
        if (was != after.counts[i].value) out << after.counts[i].name << ": " << was << " -> " << after.counts[i].value << "; ";
    }
    return out.str();
}

std::string Text(const Footprint &footprint) {
    std::ostringstream out;
    for (int i = 0; i < footprint.size; ++i) out << footprint.counts[i].name << " " << footprint.counts[i].value << "; ";
    return out.str();
}

}  // namespace load
