// The SSE2 form of the blend rows: the straightforward loops, which the
// compiler vectorises two Doubles at a time, and the oracle of the AVX2 form.
#include "surface/cores/blend_rows.h"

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

}  // namespace sse2
}  // namespace surface
