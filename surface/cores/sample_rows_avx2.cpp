// The AVX2 form of the samples: the operations of the SSE2 form in the same
// order, four Doubles to a vector; compiled alone with AVX2 and without fused
// multiply-add. A grid row takes four samples' a's and b's from one load of
// 16 bytes and one shuffle, as the columns' picks say, where their bytes lie
// that close, and further apart a byte at a time; a line's samples take a
// and b from one gather of four bytes from a's byte (b is `step` bytes on).
// Only reads that lie within their row are made. It calls no inline
// function of a shared header but the weighted sum, whose copies are each
// file's own: an out-of-line copy compiled here could otherwise be the one
// the linker keeps for every caller, on processors without AVX2 too.
#include <immintrin.h>

#include "surface/cores/sample_rows.h"
#include "surface/cores/weighted_sum.h"

namespace surface {
namespace avx2 {

namespace {

// Four int32s as four Doubles, and the low or high four of eight.
inline __m256d Doubles(__m128i v) { return _mm256_cvtepi32_pd(v); }
inline __m256d Doubles(const int32_t *p) { return Doubles(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))); }
inline __m256d Low(__m256i v) { return _mm256_cvtepi32_pd(_mm256_castsi256_si128(v)); }
inline __m256d High(__m256i v) { return _mm256_cvtepi32_pd(_mm256_extracti128_si256(v, 1)); }

// Sums truncated toward zero to their low bytes, as a cast to int32_t and
// then to uint8_t gives them.
inline __m128i LowBytes(__m256d v) { return _mm_and_si128(_mm256_cvttpd_epi32(v), _mm_set1_epi32(0xFF)); }

// The first four or eight bytes of v to out, out + step, …, taken from
// the registers rather than through memory.
inline void StoreFour(uint32_t bytes, uint8_t *out, size_t step) {
    out[0] = static_cast<uint8_t>(bytes);
    out[step] = static_cast<uint8_t>(bytes >> 8);
    out[2 * step] = static_cast<uint8_t>(bytes >> 16);
    out[3 * step] = static_cast<uint8_t>(bytes >> 24);
}
inline void Store(__m128i v, size_t count, uint8_t *out, size_t step) {
    StoreFour(static_cast<uint32_t>(_mm_cvtsi128_si32(v)), out, step);
    if (count == 8) StoreFour(static_cast<uint32_t>(_mm_extract_epi32(v, 1)), out + 4 * step, step);
}

// Four a's and four b's as int32s, low half and high half, from the 16
// bytes at p as picks say.
inline __m256i Picked(const uint8_t *p, const uint8_t *picks) {
    __m256i bytes = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    return _mm256_shuffle_epi8(bytes, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(picks)));
}

}  // namespace

void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep) {
    // The row's split, as the sampling rule splits it.
    bool inside = y > -1.0 && y < static_cast<double>(height);
    int32_t iy = inside ? static_cast<int32_t>(y) : view.top - 1;
    double f = y - static_cast<double>(iy), w = 1.0 - f;
    bool down = iy + 1 < height && iy + 1 < view.bottom;
    double yf = down ? f : 0.0;
    // The rows it cannot sum, and a's bytes themselves, as the SSE2 form has them.
    if (iy < view.top || iy >= view.bottom || view.right <= view.left || (yf == 0.0 && columns.whole && w == 1.0)) {
        sse2::SampleGridRow(view, height, columns, y, out, outStep);
        return;
    }
    const uint8_t *upper = view.first + static_cast<ptrdiff_t>(iy - view.top) * view.stride;
    const uint8_t *lower = down ? upper + view.stride : upper;
    const __m256d above = _mm256_set1_pd(w), below = _mm256_set1_pd(yf);

    // With no weight below, c's and d's terms are +0 and leave the sum as it
    // is, as in the SSE2 form: the row below is not read.
    bool twoRows = yf != 0.0;
    size_t i = 0;
    for (; i + 8 <= columns.windowed; i += 8) {
        const uint8_t *picks = columns.picks[i / 4];
        int32_t base = columns.offset[i], next = columns.offset[i + 4];
        __m256i ab = Picked(upper + base, picks), ef = Picked(upper + next, picks + 32);
        const double *fraction = columns.fraction + i, *rest = columns.rest + i;
        __m256d first, second;
        if (twoRows) {
            __m256i cd = Picked(lower + base, picks), gh = Picked(lower + next, picks + 32);
            first = Weigh(Low(ab), High(ab), Low(cd), High(cd), _mm256_loadu_pd(fraction), _mm256_loadu_pd(rest),
                          below, above);
            second = Weigh(Low(ef), High(ef), Low(gh), High(gh), _mm256_loadu_pd(fraction + 4),
                           _mm256_loadu_pd(rest + 4), below, above);
        } else {
            first = WeighAbove(Low(ab), High(ab), _mm256_loadu_pd(fraction), _mm256_loadu_pd(rest), above);
            second = WeighAbove(Low(ef), High(ef), _mm256_loadu_pd(fraction + 4), _mm256_loadu_pd(rest + 4), above);
        }
        __m128i words = _mm_packs_epi32(LowBytes(first), LowBytes(second));
        __m128i bytes = _mm_packus_epi16(words, words);
        if (outStep == 1) _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), bytes);
        else Store(bytes, 8, out + i * outStep, outStep);
    }

    // Columns further apart, and those near the row's end: the neighbours a
    // byte at a time into contiguous values, then summed four at a time.
    int32_t a[kGridColumns], b[kGridColumns], c[kGridColumns], d[kGridColumns];
    for (size_t j = i; j < columns.count; ++j) {
        a[j] = upper[columns.offset[j]];
        b[j] = upper[columns.next[j]];
        c[j] = twoRows ? lower[columns.offset[j]] : 0;
        d[j] = twoRows ? lower[columns.next[j]] : 0;
    }
    for (; i + 4 <= columns.count; i += 4) {
        const double *fraction = columns.fraction + i, *rest = columns.rest + i;
        __m256d s = Weigh(Doubles(a + i), Doubles(b + i), Doubles(c + i), Doubles(d + i), _mm256_loadu_pd(fraction),
                          _mm256_loadu_pd(rest), below, above);
        __m128i bytes = LowBytes(s);
        bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
        if (outStep == 1) _mm_storeu_si32(out + i, bytes);
        else Store(bytes, 4, out + i * outStep, outStep);
    }
    for (; i < columns.count; ++i) {
        double s = Weigh<double>(a[i], b[i], c[i], d[i], columns.fraction[i], columns.rest[i], yf, w);
        out[i * outStep] = static_cast<uint8_t>(static_cast<int32_t>(s));
    }
}

void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep) {
    // Gathers take 32-bit offsets from the view's first byte, and b from the
    // four bytes read at a.
    int64_t rows = static_cast<int64_t>(view.bottom) - view.top, columns = static_cast<int64_t>(view.right) - view.left;
    int64_t stride = view.stride < 0 ? -static_cast<int64_t>(view.stride) : static_cast<int64_t>(view.stride);
    int64_t step = static_cast<int64_t>(view.step);
    int64_t room = (columns - 1) * step - 3;  // from the row's first byte to the last a four-byte read may start at
    if (step < 1 || step > 3 || rows < 1 || room < 0 || rows * stride + columns * step >= (int64_t(1) << 31)) {
        sse2::SampleLineRun(line, from, to, view, width, height, out, outStep);
        return;
    }

    int32_t i = from;
    if (i == 0 && i < to) {  // sample 0 is the start itself
        sse2::SampleLineRun(line, 0, 1, view, width, height, out, outStep);
        ++i;
    }
    const __m256d x0 = _mm256_set1_pd(line.x), y0 = _mm256_set1_pd(line.y);
    const __m256d stepX = _mm256_set1_pd(line.stepX), stepY = _mm256_set1_pd(line.stepY);
    const __m256d minusOne = _mm256_set1_pd(-1.0), one = _mm256_set1_pd(1.0);
    const __m256d w = _mm256_set1_pd(static_cast<double>(width)), h = _mm256_set1_pd(static_cast<double>(height));
    // Gathered where left <= ix <= lastGathered and top <= iy < bottom; b
    // counts left of `rightmost`, c and d above `bottommost`.
    int32_t lastGathered = view.left + static_cast<int32_t>(room) / static_cast<int32_t>(step);
    const __m128i left = _mm_set1_epi32(view.left), top = _mm_set1_epi32(view.top);
    const __m128i leftBound = _mm_set1_epi32(view.left - 1), rightBound = _mm_set1_epi32(lastGathered + 1);
    const __m128i topBound = _mm_set1_epi32(view.top - 1), bottomBound = _mm_set1_epi32(view.bottom);
    const __m128i rightmost = _mm_set1_epi32(view.right < width ? view.right : width);
    const __m128i bottommost = _mm_set1_epi32(view.bottom < height ? view.bottom : height);
    const __m128i stride32 = _mm_set1_epi32(static_cast<int32_t>(view.stride));
    const __m128i step32 = _mm_set1_epi32(static_cast<int32_t>(step)), ones = _mm_set1_epi32(1);
    const __m128i mask = _mm_set1_epi32(0xFF), shift = _mm_cvtsi32_si128(static_cast<int>(8 * step));
    const int *first = reinterpret_cast<const int *>(view.first);

    for (; i <= to - 4; i += 4) {
        uint8_t *at = out + static_cast<size_t>(i - from) * outStep;
        __m256d n = Doubles(_mm_add_epi32(_mm_set1_epi32(i), _mm_setr_epi32(0, 1, 2, 3)));
        __m256d x = _mm256_add_pd(_mm256_mul_pd(n, stepX), x0), y = _mm256_add_pd(_mm256_mul_pd(n, stepY), y0);
        __m256d inside = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(x, minusOne, _CMP_GT_OQ), _mm256_cmp_pd(x, w, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(y, minusOne, _CMP_GT_OQ), _mm256_cmp_pd(y, h, _CMP_LT_OQ)));
        if (_mm256_movemask_pd(inside) != 0xF) {
            sse2::SampleLineRun(line, i, i + 4, view, width, height, at, outStep);
            continue;
        }
        __m128i ix = _mm256_cvttpd_epi32(x), iy = _mm256_cvttpd_epi32(y);
        __m128i held = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(ix, leftBound), _mm_cmpgt_epi32(rightBound, ix)),
                                     _mm_and_si128(_mm_cmpgt_epi32(iy, topBound), _mm_cmpgt_epi32(bottomBound, iy)));
        if (_mm_movemask_ps(_mm_castsi128_ps(held)) != 0xF) {
            sse2::SampleLineRun(line, i, i + 4, view, width, height, at, outStep);
            continue;
        }
        __m256d fx = _mm256_sub_pd(x, Doubles(ix)), fy = _mm256_sub_pd(y, Doubles(iy));
        __m256d wx = _mm256_sub_pd(one, fx), wy = _mm256_sub_pd(one, fy);
        __m128i right = _mm_cmpgt_epi32(rightmost, _mm_add_epi32(ix, ones));
        __m128i down = _mm_cmpgt_epi32(bottommost, _mm_add_epi32(iy, ones));
        __m256d fraction = _mm256_and_pd(fx, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(right)));
        __m256d below = _mm256_and_pd(fy, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(down)));

        __m128i offsets = _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(iy, top), stride32),
                                        _mm_mullo_epi32(_mm_sub_epi32(ix, left), step32));
        __m128i u = _mm_i32gather_epi32(first, offsets, 1);
        __m128i l = _mm_i32gather_epi32(first, _mm_add_epi32(offsets, _mm_and_si128(down, stride32)), 1);
        __m256d a = Doubles(_mm_and_si128(u, mask)), b = Doubles(_mm_and_si128(_mm_srl_epi32(u, shift), mask));
        __m256d c = Doubles(_mm_and_si128(l, mask)), d = Doubles(_mm_and_si128(_mm_srl_epi32(l, shift), mask));
        __m128i bytes = LowBytes(Weigh(a, b, c, d, fraction, wx, below, wy));
        bytes = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), bytes);
        if (outStep == 1) _mm_storeu_si32(at, bytes);
        else Store(bytes, 4, at, outStep);
    }
    if (i < to)
        sse2::SampleLineRun(line, i, to, view, width, height, out + static_cast<size_t>(i - from) * outStep, outStep);
}

}  // namespace avx2
}  // namespace surface
