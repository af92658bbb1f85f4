// The exact rows of the blend: each channel of each pixel blends on its own,
// v = (s − d) × w + d in IEEE double, limited to 0..255 and truncated to a
// byte. Two forms give the same bits: an SSE2 form (plain loops the
// compiler vectorises) and an AVX2 form (the same operations in the same
// order, four Doubles at a time, no fused multiply-add). BlendRow and
// BlendMaskedRow run the AVX2 form where ProcessorRunsAVX2(), the SSE2 form
// elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface {

// The Double nearest to 1/255 (a little below it): a mask's weight is a
// multiplication by it, never a division by 255.
constexpr double kOneOver255 = 1.0 / 255.0;

// An opacity outside 0.0 to 1.0, on either side, counts as 1.0; so does one
// that is not a number, so that no channel is ever blended from a NaN.
double BlendOpacity(double opacity);

// The rows must not overlap; weights and opacities lie in 0.0 to 1.0, as
// BlendOpacity gives them.
// BlendRow(dest, source, count, weight): each of the `count` bytes of dest
// becomes (source − dest) × weight + dest, limited to 0..255, truncated.
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
// BlendMaskedRow(dest, source, mask, count, opacity): the same, each byte
// weighted by (255 − mask) × opacity × kOneOver255 from the mask's byte at
// the same place.
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);

// The two forms (blend_rows_sse2.cpp, blend_rows_avx2.cpp), for the choice
// above and for tests that compare them. The AVX2 form may run only where
// ProcessorRunsAVX2().
namespace sse2 {
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);
}  // namespace sse2

namespace avx2 {
void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight);
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity);
}  // namespace avx2

}  // namespace surface
