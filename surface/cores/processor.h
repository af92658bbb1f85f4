// Whether the AVX2 form of the exact rows may run: the processor has AVX2
// and AVX, and the system has enabled XGETBV and saves the SSE and the upper
// YMM halves across task switches. The decision is a function of what
// CPUID and XGETBV read, kept apart from the reading; so is whether XGETBV
// may be read at all.
#pragma once

#include <cstdint>

// Whether this build holds the AVX2 form at all: x86 builds do; elsewhere
// (WebAssembly) the SSE2 form, plain loops, runs alone.
#if defined(__i386__) || defined(__x86_64__)
#define KAPREL_AVX2_ROWS 1
#else
#define KAPREL_AVX2_ROWS 0
#endif

namespace surface {

struct ProcessorFacts {
    uint32_t highestLeaf;       // CPUID leaf 0, EAX
    uint32_t features;          // leaf 1, ECX; 0 when highestLeaf < 1
    uint32_t extendedFeatures;  // leaf 7 sub-leaf 0, EBX; 0 when highestLeaf < 7
    uint64_t savedRegisters;    // XCR0, read only where ReadsSavedRegisters; 0 elsewhere
};

// Whether XGETBV may run: the system has set OSXSAVE (leaf 1, ECX bit 27).
// Elsewhere XGETBV faults, as on Windows XP, which never sets it, on
// processors with AVX too.
bool ReadsSavedRegisters(const ProcessorFacts &facts);

// AVX2 (leaf 7, EBX bit 5), AVX (leaf 1, ECX bit 28), XGETBV allowed and
// XCR0 bits 1 and 2; XCR0 counts only where XGETBV may run.
bool RunsAVX2(const ProcessorFacts &facts);

// What this processor and system say, XCR0 read only where the facts
// before it allow; all zero off x86.
ProcessorFacts AskProcessor();

// RunsAVX2(AskProcessor()), asked of the processor once; false off x86.
bool ProcessorRunsAVX2();

}  // namespace surface
