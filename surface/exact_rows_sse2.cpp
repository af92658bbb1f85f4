// The SSE2 form of the exact rows: the straightforward loops, which the
// compiler vectorises two Doubles at a time, and the oracle of the AVX2 form.
#include "surface/blending.h"
#include "surface/exact_rows.h"

namespace surface {
namespace sse2 {

namespace {

// One channel: the difference, then the product, then the sum, each rounded
// to a Double; the clamps, then truncation toward zero.
inline uint8_t BlendChannel(double d, double s, double w) {
    double v = (s - d) * w + d;
    v = v > 255.0 ? 255.0 : v;
    v = v < 0.0 ? 0.0 : v;
    return static_cast<uint8_t>(static_cast<int32_t>(v));
}

// (255 − m) × opacity × k, from left to right.
inline double MaskWeight(uint8_t m, double opacity) { return (255.0 - m) * opacity * kOneOver255; }

}  // namespace

void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight) {
    for (size_t i = 0; i < count; ++i) dest[i] = BlendChannel(dest[i], source[i], weight);
}

void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity) {
    for (size_t i = 0; i < count; ++i) dest[i] = BlendChannel(dest[i], source[i], MaskWeight(mask[i], opacity));
}

// The rows are named apart from the record so that the compiler, told
// that out overlaps none of them, vectorises the loop.
void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out) {
    const int32_t *__restrict a = row.a, *__restrict b = row.b, *__restrict c = row.c, *__restrict d = row.d;
    const double *__restrict right = row.rightThere, *__restrict fraction = row.fraction, *__restrict rest = row.rest;
    const double below = row.belowThere;
    const Split y = row.y;
    for (size_t i = 0; i < count; ++i) {
        double bi = b[i] * right[i], ci = c[i] * below, di = d[i] * right[i] * below;
        out[i] = static_cast<uint8_t>(Weighted(a[i], bi, ci, di, {0, fraction[i], rest[i]}, y));
    }
}

}  // namespace sse2
}  // namespace surface
