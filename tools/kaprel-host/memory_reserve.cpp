#include "tools/kaprel-host/memory_reserve.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

namespace lang {

namespace {

// Enough for a statement's own small allocations once memory runs out.
constexpr size_t kReserveBytes = size_t(16) << 20;

void *reserve = nullptr;
bool ranShort = false;

// Called by operator new when it finds no memory: the first time the
// reserve is given back and the allocation tried again; with none left
// there is nothing to go on with.
void OnNoMemory() {
    if (reserve) {
        std::free(reserve);
        reserve = nullptr;
        ranShort = true;
        return;
    }
    std::cout.flush();
    std::fputs("kaprel-host: not enough memory to go on\n", stderr);
    std::fflush(stderr);
    std::exit(1);
}

void TakeReserve() {
    if (!reserve) reserve = std::malloc(kReserveBytes);
}

}  // namespace

void HoldMemoryReserve() {
    TakeReserve();
    std::set_new_handler(&OnNoMemory);
}

bool MemoryRanShort() {
    if (!ranShort) return false;
    ranShort = false;
    TakeReserve();
    return true;
}

}  // namespace lang
