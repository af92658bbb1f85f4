// The AVX2 form of the exact rows: the operations of the SSE2 form in the
// same order, four Doubles to a vector (eight bytes of a blend at a time,
// four samples of the grid, which has more to keep in registers); compiled
// alone with AVX2 and without fused multiply-add. The last few values of a
// row go to the SSE2 form. It calls no inline function of a shared header:
// an out-of-line copy compiled here could be the one the linker keeps for
// every caller, on processors without AVX2 too.
#include <immintrin.h>

#include "surface/blending.h"
#include "surface/exact_rows.h"

namespace surface {
namespace avx2 {

namespace {

// Eight bytes widened to eight int32s, and their low and high four as Doubles.
inline __m256i Widen(const uint8_t *p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}
inline __m256d Low(__m256i v) { return _mm256_cvtepi32_pd(_mm256_castsi256_si128(v)); }
inline __m256d High(__m256i v) { return _mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1)); }

// Four int32s as four Doubles.
inline __m256d Doubles(const int32_t *p) {
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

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

// Four samples of the grid, the terms formed and added as Weighted forms
// them. Each column weight is loaded where it is used: with eight vector
// registers on i686 that keeps the sum from spilling.
inline __m256d Weigh(const GridRow &row, size_t i, __m256d below, __m256d yf, __m256d yw) {
    const double *right = row.rightThere + i, *f = row.fraction + i, *rest = row.rest + i;
    __m256d b = _mm256_mul_pd(Doubles(row.b + i), _mm256_loadu_pd(right));
    __m256d s = _mm256_mul_pd(_mm256_mul_pd(b, _mm256_loadu_pd(f)), yw);
    __m256d a = _mm256_mul_pd(Doubles(row.a + i), _mm256_loadu_pd(rest));
    s = _mm256_add_pd(s, _mm256_mul_pd(a, yw));
    __m256d c = _mm256_mul_pd(Doubles(row.c + i), below);
    s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_mul_pd(c, _mm256_loadu_pd(rest)), yf));
    __m256d d = _mm256_mul_pd(_mm256_mul_pd(Doubles(row.d + i), _mm256_loadu_pd(right)), below);
    return _mm256_add_pd(s, _mm256_mul_pd(_mm256_mul_pd(d, _mm256_loadu_pd(f)), yf));
}

// The row from sample i on.
inline GridRow From(const GridRow &row, size_t i) {
    return {row.a + i,        row.b + i,    row.c + i,      row.d + i, row.rightThere + i,
            row.fraction + i, row.rest + i, row.belowThere, row.y};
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

void WeightGridRow(const GridRow &row, size_t count, uint8_t *__restrict out) {
    const __m256d below = _mm256_set1_pd(row.belowThere), yf = _mm256_set1_pd(row.y.f), yw = _mm256_set1_pd(row.y.w);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i bytes = LowBytes(Weigh(row, i, below, yf, yw));
        _mm_storeu_si32(out + i, Truncated(bytes, bytes));
    }
    sse2::WeightGridRow(From(row, i), count - i, out + i);
}

}  // namespace avx2
}  // namespace surface
