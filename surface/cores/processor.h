// Whether the AVX2 form of the exact rows may run: the processor has AVX2
// and AVX, and the system has enabled XGETBV and saves the SSE and the upper
// YMM halves across task switches. The decision is a function of what
// CPUID and XGETBV read, kept apart from the reading.
#pragma once

#include <cstdint>

namespace surface {

struct ProcessorFacts {
    uint32_t highestLeaf;       // CPUID leaf 0, EAX
    uint32_t features;          // leaf 1, ECX
    uint32_t extendedFeatures;  // leaf 7 sub-leaf 0, EBX; 0 when highestLeaf < 7
    uint64_t savedRegisters;    // XCR0; 0 when OSXSAVE is off, where XGETBV faults
};

// AVX2 (leaf 7, EBX bit 5), AVX (leaf 1, ECX bit 28), OSXSAVE (ECX bit 27)
// and XCR0 bits 1 and 2.
bool RunsAVX2(const ProcessorFacts &facts);

// What this processor and system say.
ProcessorFacts AskProcessor();

// RunsAVX2(AskProcessor()), asked of the processor once.
bool ProcessorRunsAVX2();

}  // namespace surface
