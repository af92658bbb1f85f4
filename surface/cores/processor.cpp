#include "surface/cores/processor.h"

#if KAPREL_AVX2_ROWS
#include <cpuid.h>
#endif

namespace surface {

namespace {

// Asked of the processor by the first row that runs, in a plain static: the
// libraries have no threads to race, and a guarded local static would link
// a thread runtime into the library.
enum class Rows : uint8_t { unasked, sse2, avx2 };
Rows chosen = Rows::unasked;

}  // namespace

bool ReadsSavedRegisters(const ProcessorFacts &facts) {
    const uint32_t osxsave = 1u << 27;
    return facts.highestLeaf >= 1 && (facts.features & osxsave) != 0;
}

bool RunsAVX2(const ProcessorFacts &facts) {
    const uint32_t avx = 1u << 28, avx2 = 1u << 5;
    const uint64_t sseAndYmm = 0x6;
    if (facts.highestLeaf < 7 || !ReadsSavedRegisters(facts)) return false;
    if ((facts.features & avx) == 0) return false;
    if ((facts.savedRegisters & sseAndYmm) != sseAndYmm) return false;
    return (facts.extendedFeatures & avx2) != 0;
}

ProcessorFacts AskProcessor() {
    ProcessorFacts facts{};
#if KAPREL_AVX2_ROWS
    unsigned a, b, c, d;
    facts.highestLeaf = __get_cpuid_max(0, nullptr);
    if (facts.highestLeaf < 1) return facts;
    __cpuid(1, a, b, c, d);
    facts.features = c;
    if (facts.highestLeaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        facts.extendedFeatures = b;
    }
    if (ReadsSavedRegisters(facts)) {
        uint32_t low, high;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        facts.savedRegisters = static_cast<uint64_t>(high) << 32 | low;
    }
#endif
    return facts;
}

bool ProcessorRunsAVX2() {
    if (chosen == Rows::unasked) chosen = RunsAVX2(AskProcessor()) ? Rows::avx2 : Rows::sse2;
    return chosen == Rows::avx2;
}

}  // namespace surface
