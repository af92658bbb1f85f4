// The run-time choice between the two forms of the exact rows.
#include "surface/exact_rows.h"

#include "surface/blending.h"
#include "surface/processor.h"

namespace surface {

namespace {

bool forcedSSE2 = false;

// Asked of the processor by the first row that runs, in a plain static: the
// libraries have no threads to race, and a guarded local static would link
// a thread runtime into the library.
enum class Rows : uint8_t { unasked, sse2, avx2 };
Rows chosen = Rows::unasked;

bool AVX2Rows() { return !forcedSSE2 && ProcessorRunsAVX2(); }

}  // namespace

bool ProcessorRunsAVX2() {
    if (chosen == Rows::unasked) chosen = RunsAVX2(AskProcessor()) ? Rows::avx2 : Rows::sse2;
    return chosen == Rows::avx2;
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
