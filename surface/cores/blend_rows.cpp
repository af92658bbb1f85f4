// The run-time choice between the two forms of the blend rows.
#include "surface/cores/blend_rows.h"

#include "surface/cores/processor.h"

namespace surface {

// Phrased as an in-range test because a NaN fails both comparisons and so falls to 1.0; an
// out-of-range test would let it through.
double BlendOpacity(double opacity) { return opacity >= 0.0 && opacity <= 1.0 ? opacity : 1.0; }

void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight) {
#if KAPREL_AVX2_ROWS
    // Asked once per row; a build without KAPREL_AVX2_ROWS keeps only the SSE2 call below.
    if (ProcessorRunsAVX2()) avx2::BlendRow(dest, source, count, weight);
    else
#endif
        sse2::BlendRow(dest, source, count, weight);
}

void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity) {
#if KAPREL_AVX2_ROWS
    if (ProcessorRunsAVX2()) avx2::BlendMaskedRow(dest, source, mask, count, opacity);
    else
#endif
        sse2::BlendMaskedRow(dest, source, mask, count, opacity);
}

}  // namespace surface
