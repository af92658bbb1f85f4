// A reserve of memory held while a program runs. An allocation that finds
// no memory gives it back and goes on, so that the statement in progress
// ends and the run stops with a run-time error, not an abort.
#pragma once

namespace lang {

// Takes the reserve and answers allocations that find no memory.
void HoldMemoryReserve();
// Whether the reserve was given back since the last call; it is taken
// again for what follows.
bool MemoryRanShort();

}  // namespace lang
