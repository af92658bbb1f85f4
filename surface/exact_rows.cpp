// The run-time choice between the two forms of the exact rows.
#include "surface/exact_rows.h"

#include <cpuid.h>

#include "surface/blending.h"

namespace surface {

namespace {

bool forcedSSE2 = false;

// The extended registers the system saves: XCR0, read with XGETBV.
uint64_t SavedRegisters() {
    uint32_t low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return static_cast<uint64_t>(high) << 32 | low;
}

// AVX2 (leaf 7, EBX bit 5) and AVX (leaf 1, ECX bit 28), and a system that
// has enabled XGETBV (OSXSAVE, ECX bit 27) and saves both the SSE and the
// upper YMM halves (XCR0 bits 1 and 2).
bool AskProcessor() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((c & osxsave) == 0 || (c & avx) == 0) return false;
    if ((SavedRegisters() & 0x6) != 0x6) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & 1u << 5) != 0;
}

bool AVX2Rows() { return !forcedSSE2 && ProcessorRunsAVX2(); }

}  // namespace

bool ProcessorRunsAVX2() {
    static const bool runs = AskProcessor();
    return runs;
}

void ForceSSE2Rows(bool force) { forcedSSE2 = force; }

void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight) {
    if (AVX2Rows()) avx2::BlendRow(dest, source, count, weight);
    else sse2::BlendRow(dest, source, count, weight);
}

void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity) {
    if (AVX2Rows()) avx2::BlendMaskedRow(dest, source, mask, count, opacity);
    else sse2::BlendMaskedRow(dest, source, mask, count, opacity);
}

void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out) {
    if (AVX2Rows()) avx2::WeightGridRow(row, count, out);
    else sse2::WeightGridRow(row, count, out);
}

}  // namespace surface
