#include "tests/load/settled_footprint.h"

#include <cstring>
#include <sstream>

namespace load {

namespace {

// Enough for any moment of another thread; a count that never settles is
// compared as last read.
constexpr int kMostReadings = 20;
// Lasting changes of the heaps that a run of cycles may see from others.
constexpr int kMostOthersChanges = 2;

// The counts that other threads of the process move as well.
bool MovedByOthers(const char *name) {
#ifdef _WIN32
    return std::strcmp(name, kHeapBytes) == 0 || std::strcmp(name, kGlobalMemory) == 0;
#else
    return (void)name, false;
#endif
}

bool OnlyOthersCountsDiffer(const Footprint &before, const Footprint &after) {
    if (before.size != after.size) return false;
    for (int i = 0; i < after.size; ++i)
        if (before.Of(after.counts[i].name) != after.counts[i].value && !MovedByOthers(after.counts[i].name))
            return false;
    return true;
}

std::string Kept(int cycle, int cycles, const Footprint &before, const Footprint &after) {
    std::ostringstream out;
    out << "cycle " << cycle << " of " << cycles << " kept something: " << Difference(before, after)
        << "\nbefore: " << Text(before) << "\nafter: " << Text(after);
    return out.str();
}

}  // namespace

Footprint TakeSettledFootprint() {
    Footprint last = TakeFootprint();
    for (int reading = 1; reading < kMostReadings; ++reading) {
        Footprint next = TakeFootprint();
        if (next == last) break;
        last = next;
    }
    return last;
}

std::string KeptOverCycles(int cycles, const std::function<bool(int cycle)> &cycle, int *othersChanges) {
    int others = 0;
    if (othersChanges) *othersChanges = 0;
    Footprint before = TakeSettledFootprint();
    for (int n = 1; n <= cycles; ++n) {
        if (!cycle(n)) return "";
        if (TakeFootprint() == before) continue;
        Footprint after = TakeSettledFootprint();
        if (after == before) continue;  // another thread's, for a moment
        if (OnlyOthersCountsDiffer(before, after) && others < kMostOthersChanges) {
            // One more cycle tells: what a library keeps grows with the cycles.
            if (!cycle(++n)) return "";
            Footprint again = TakeSettledFootprint();
            if (again == before) continue;
            if (again == after) {
                before = after;
                ++others;
                if (othersChanges) *othersChanges = others;
                continue;
            }
            return Kept(n, cycles, before, again);
        }
        return Kept(n, cycles, before, after);
    }
    return "";
}

}  // namespace load
