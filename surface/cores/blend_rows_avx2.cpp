// The AVX2 form of the blend rows: the operations of the SSE2 form in the
// same order, four Doubles to a vector, eight bytes at a time; compiled
// alone with AVX2 and without fused multiply-add. The last few values of a
// row go to the SSE2 form. It calls no inline function of a shared header:
// an out-of-line copy compiled here could be the one the linker keeps for
// every caller, on processors without AVX2 too.
#include <immintrin.h>

#include "surface/cores/blend_rows.h"

namespace surface {
namespace avx2 {

namespace {

// Eight bytes widened to eight int32s, and their low and high four as Doubles.
inline __m256i Widen(const uint8_t *p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}
inline __m256d Low(__m256i v) { return _mm256_cvtepi32_pd(_mm256_castsi256_si128(v)); }
inline __m256d High(__m256i v) { return _mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1)); }

// Values truncated toward zero to their low bytes, as a cast to int32_t
// and then to uint8_t gives them: four from one vector, in the low four
// bytes, or eight from two.
inline __m128i LowBytes(__m256d v) { return _mm_and_si128(_mm256_cvttpd_epi32(v), _mm_set1_epi32(0xFF)); }
inline __m128i Truncated(__m128i low, __m128i high) {
    __m128i words = _mm_packs_epi32(low, high);
    return _mm_packus_epi16(words, words);
}
inline void StoreTruncated(uint8_t *p, __m256d low, __m256d high) {
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), Truncated(LowBytes(low), LowBytes(high)));
}

// v = (s − d) × w + d, then v > 255 ? 255 : v, then v < 0 ? 0 : v. The
// difference of two bytes is exact, as an integer as well as a Double, so
// it is taken on the integers. The minimum and maximum take the second
// operand when the comparison fails, as the conditions do.
inline __m256d Blend(__m256d difference, __m256d d, __m256d w) {
    __m256d v = _mm256_add_pd(_mm256_mul_pd(difference, w), d);
    v = _mm256_min_pd(_mm256_set1_pd(255.0), v);
    return _mm256_max_pd(_mm256_setzero_pd(), v);
}

// Eight bytes of dest blended with those of source by weights of their own.
inline void BlendEight(uint8_t *dest, const uint8_t *source, __m256d lowWeights, __m256d highWeights) {
    __m256i d = Widen(dest), difference = _mm256_sub_epi32(Widen(source), d);
    StoreTruncated(dest, Blend(Low(difference), Low(d), lowWeights), Blend(High(difference), High(d), highWeights));
}

}  // namespace

void BlendRow(uint8_t *__restrict dest, const uint8_t *__restrict source, size_t count, double weight) {
    const __m256d w = _mm256_set1_pd(weight);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) BlendEight(dest + i, source + i, w, w);
    sse2::BlendRow(dest + i, source + i, count - i, weight);
}

// (255 − m) × opacity × k from left to right, 255 − m exact on the integers.
void BlendMaskedRow(uint8_t *__restrict dest, const uint8_t *__restrict source, const uint8_t *__restrict mask,
                    size_t count, double opacity) {
    const __m256d o = _mm256_set1_pd(opacity), k = _mm256_set1_pd(kOneOver255);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), Widen(mask + i));
        BlendEight(dest + i, source + i, _mm256_mul_pd(_mm256_mul_pd(Low(inverse), o), k),
                   _mm256_mul_pd(_mm256_mul_pd(High(inverse), o), k));
    }
    sse2::BlendMaskedRow(dest + i, source + i, mask + i, count - i, opacity);
}

}  // namespace avx2
}  // namespace surface
