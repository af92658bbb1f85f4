// The AVX2 decision over the values CPUID and XGETBV give, for processors
// and systems of every kind that matters: XGETBV is read only where OSXSAVE
// allows it, and only AVX2 with AVX, OSXSAVE and the YMM halves saved runs
// the AVX2 form.
#include <gtest/gtest.h>

#include "surface/cores/processor.h"

namespace {

constexpr uint32_t kOSXSAVE = 1u << 27, kAVX = 1u << 28, kSSE3 = 1u << 0;
constexpr uint32_t kAVX2 = 1u << 5, kBMI1 = 1u << 3, kBMI2 = 1u << 8;
constexpr uint64_t kX87 = 0x1, kSSE = 0x2, kYMM = 0x4, kAVX512 = 0xE0;

struct Case {
    const char *what;
    surface::ProcessorFacts facts;
    bool readsXCR0, runs;
};

const Case kCases[] = {
    {"AVX2 with YMM saved", {0xD, kSSE3 | kOSXSAVE | kAVX, kAVX2 | kBMI1 | kBMI2, kX87 | kSSE | kYMM}, true, true},
    {"AVX2 and AVX-512 state saved", {0x16, kOSXSAVE | kAVX, kAVX2, kX87 | kSSE | kYMM | kAVX512}, true, true},
    {"AVX without AVX2", {0xD, kOSXSAVE | kAVX, 0, kX87 | kSSE | kYMM}, true, false},
    {"AVX with OSXSAVE, the system saves SSE only", {0xD, kOSXSAVE | kAVX, 0, kX87 | kSSE}, true, false},
    {"BMI1 without AVX2", {0xD, kOSXSAVE | kAVX, kBMI1, kX87 | kSSE | kYMM}, true, false},
    {"AVX2, the system saves no upper YMM halves", {0xD, kOSXSAVE | kAVX, kAVX2, kX87 | kSSE}, true, false},
    {"AVX2, the system saves YMM but not SSE", {0xD, kOSXSAVE | kAVX, kAVX2, kX87 | kYMM}, true, false},
    // Windows XP on an AVX2 processor: OSXSAVE off, where XGETBV faults.
    {"AVX and AVX2, OSXSAVE off", {0xD, kAVX, kAVX2, 0}, false, false},
    {"AVX and AVX2, OSXSAVE off, XCR0 as if read", {0xD, kAVX, kAVX2, kX87 | kSSE | kYMM}, false, false},
    {"AVX2 bit without AVX", {0xD, kOSXSAVE, kAVX2, kX87 | kSSE | kYMM}, true, false},
    {"OSXSAVE without AVX", {0xD, kSSE3 | kOSXSAVE, 0, kX87 | kSSE}, true, false},
    {"no leaf 7", {0x6, kOSXSAVE | kAVX, kAVX2, kX87 | kSSE | kYMM}, true, false},
    {"no leaf 1", {0x0, kOSXSAVE | kAVX, kAVX2, kX87 | kSSE | kYMM}, false, false},
    {"SSE2 only", {0x5, kSSE3, 0, 0}, false, false},
};

TEST(Processor, ReadsXCR0AndRunsAVX2OnlyWhereTheProcessorAndTheSystemBothAllowIt) {
    for (const Case &c : kCases) {
        EXPECT_EQ(surface::ReadsSavedRegisters(c.facts), c.readsXCR0) << c.what;
        EXPECT_EQ(surface::RunsAVX2(c.facts), c.runs) << c.what;
    }
}

TEST(Processor, ThisProcessorAgreesWithTheCompilersOwnCheck) {
    // The compiler's own check also asks whether the system saves the YMM
    // registers; on this project's machines both say yes, under Wine too.
    __builtin_cpu_init();
    EXPECT_EQ(surface::ProcessorRunsAVX2(), __builtin_cpu_supports("avx2") != 0);
}

}  // namespace
