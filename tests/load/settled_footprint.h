// Footprints compared once they are settled. Under Wine other threads of
// the process take heap blocks and give them back at any moment: a reading
// that differs is taken again until two in a row agree, and a change of the
// heaps' counts that stays counts only when the next cycle changes them
// again, or when it comes a third time. Natively nothing else runs: every
// lasting change counts.
#pragma once

#include <functional>
#include <string>

#include "tests/load/footprint.h"

namespace load {

// Readings taken until two in a row agree.
Footprint TakeSettledFootprint();

// Runs cycle(1), cycle(2), ... `cycles` times (one more when a change must be
// told from the system's) and compares the footprint after each with the
// one before the first. Gives what the cycles kept, "" for nothing; stops
// with "" at a cycle that returns false, which reports its own failure.
// `othersChanges`, when given, receives how many lasting changes were taken
// as the system's own.
std::string KeptOverCycles(int cycles, const std::function<bool(int cycle)> &cycle, int *othersChanges = nullptr);

}  // namespace load
