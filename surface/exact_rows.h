// The exact cores of the blend and of the resampling grid, one row at a
// time, each in two forms that give the same bits: an SSE2 form (plain loops
// the compiler vectorises) and an AVX2 form (the same operations in the same
// order, four Doubles at a time, no fused multiply-add). BlendRow and
// BlendMaskedRow (blending.h) and WeightGridRow run the AVX2 form where the
// processor and the system support it, the SSE2 form elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface/sampling.h"

namespace surface {

// One row of one plane of the resampling grid: the four neighbours of each
// sample, gathered into contiguous values, and the weights of the samples'
// columns (one each) and of their row (one for all).
struct GridRow {
    const int32_t *a, *b, *c, *d;   // (ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1)
    const double *rightThere;       // 0.0 where column ix + 1 lies outside: b and d count as 0, else 1.0
    const double *fraction, *rest;  // the split of each sample's x
    double belowThere;              // 0.0 where row iy + 1 lies outside: c and d count as 0, else 1.0
    Split y;
};

// WeightGridRow(row, count, out): each of the `count` bytes of out becomes
// Weighted(a, b × rightThere, c × belowThere, d × rightThere × belowThere) at
// (0, fraction, rest) and y, truncated to a byte. Out overlaps none of the
// row's values.
void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out);

// Whether the processor has AVX2 and the system saves the YMM registers
// across task switches; asked of the processor once.
bool ProcessorRunsAVX2();

// For tests: the SSE2 forms run while forced, even where AVX2 could.
void ForceSSE2Rows(bool force);

// The two forms, for the choice above and for tests that compare them.
// The AVX2 form may run only where ProcessorRunsAVX2().
namespace sse2 {
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);
void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out);
}  // namespace sse2

namespace avx2 {
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);
void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out);
}  // namespace avx2

}  // namespace surface
