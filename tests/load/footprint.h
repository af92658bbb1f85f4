// What a process holds that a library could keep after it is unloaded: its
// thread-local slots, heap memory, GDI objects, global memory and loaded
// modules, with the stand-in host's live objects. On Windows (Wine) from
// the system itself; elsewhere from the system's own loader, allocator and
// thread keys and from the project's Win32 subset.
#pragma once

#include <string>

namespace load {

// The names of the counts, for the checks of each.
extern const char *const kNextSlot;       // the thread-local slot a new one gets
extern const char *const kHeapBytes;      // bytes in use on every heap
extern const char *const kGlobalMemory;   // where a global block shows
extern const char *const kGdiObjects;
extern const char *const kModules;        // modules (shared objects) loaded

// Plain numbers, held without the heap, so that holding one while taking
// another changes nothing that it counts.
struct Footprint {
    struct Count {
        char name[64];
        long value;
    };
    Count counts[48];
    int size = 0;

    void Set(const char *name, long value);
    long Of(const char *name) const;  // -1 when not counted here
    bool operator==(const Footprint &other) const;
    bool operator!=(const Footprint &other) const { return !(*this == other); }
};

Footprint TakeFootprint();

// Why the heap's count cannot be trusted in this process; "" when it can
// (or when, under the sanitizers, the heap is not counted at all).
std::string WhyHeapIsNotCounted();

// The counts that differ, as "name: before -> after; "; every count, as
// "name value; ".
std::string Difference(const Footprint &before, const Footprint &after);
std::string Text(const Footprint &footprint);

}  // namespace load
