// The SSE2 form of the samples: each neighbour read as a byte, the weights
// summed in plain loops the compiler vectorises; the oracle of the AVX2 form
// and its tails.
#include "surface/cores/sample_rows.h"
#include "surface/cores/sampler.h"
#include "surface/cores/weighted_sum.h"

namespace surface {
namespace sse2 {

namespace {

// Where the bytes of row y of a view lie, or null for a row it does not hold.
const uint8_t *RowOf(const PlaneView &view, int32_t y) {
    if (y < view.top || y >= view.bottom || view.right <= view.left) return nullptr;
    return view.first + static_cast<ptrdiff_t>(y - view.top) * view.stride;
}

// One chunk of a grid row: the neighbours gathered into contiguous values,
// so that the sums run over them.
constexpr size_t kChunk = 64;

// The weighted sums of a chunk, the weights of b and d and of c and d
// already 0 where those neighbours count 0.
void WeighChunk(const int32_t *__restrict a, const int32_t *__restrict b, const int32_t *__restrict c,
                const int32_t *__restrict d, const double *__restrict fraction, const double *__restrict rest,
                double below, double above, size_t count, uint8_t *__restrict values) {
    for (size_t i = 0; i < count; ++i) {
        double s = Weigh<double>(a[i], b[i], c[i], d[i], fraction[i], rest[i], below, above);
        values[i] = static_cast<uint8_t>(static_cast<int32_t>(s));
    }
}

// With no weight below, c's and d's terms are +0 and leave the sum of the
// others, which is never −0, as it is: the row below is not read. Where
// every column is at a whole pixel and y too, that sum is a itself.
void OneRow(const uint8_t *upper, const GridColumns &columns, double above, uint8_t *out, size_t outStep) {
    const int32_t *offset = columns.offset, *next = columns.next;
    if (columns.whole && above == 1.0) {
        for (size_t i = 0; i < columns.count; ++i) out[i * outStep] = upper[offset[i]];
        return;
    }
    const double *fraction = columns.fraction, *rest = columns.rest;
    for (size_t i = 0; i < columns.count; ++i) {
        double s = WeighAbove<double>(upper[offset[i]], upper[next[i]], fraction[i], rest[i], above);
        out[i * outStep] = static_cast<uint8_t>(static_cast<int32_t>(s));
    }
}

}  // namespace

void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep) {
    Split sy = Inside(y, height) ? SplitAt(y) : Split{view.top - 1, 0.0, 0.0};
    const uint8_t *upper = RowOf(view, sy.i);
    if (!upper) {
        for (size_t i = 0; i < columns.count; ++i) out[i * outStep] = 0;
        return;
    }
    bool down = sy.i + 1 < height && sy.i + 1 < view.bottom;
    const uint8_t *lower = down ? upper + view.stride : upper;
    double below = down ? sy.f : 0.0;
    if (below == 0.0) {
        OneRow(upper, columns, sy.w, out, outStep);
        return;
    }

    int32_t a[kChunk], b[kChunk], c[kChunk], d[kChunk];
    uint8_t values[kChunk];
    for (size_t first = 0; first < columns.count; first += kChunk) {
        size_t n = columns.count - first < kChunk ? columns.count - first : kChunk;
        const int32_t *offset = columns.offset + first, *next = columns.next + first;
        for (size_t i = 0; i < n; ++i) {
            a[i] = upper[offset[i]];
            b[i] = upper[next[i]];
            c[i] = lower[offset[i]];
            d[i] = lower[next[i]];
        }
        WeighChunk(a, b, c, d, columns.fraction + first, columns.rest + first, below, sy.w, n, values);
        uint8_t *to = out + first * outStep;
        for (size_t i = 0; i < n; ++i) to[i * outStep] = values[i];
    }
}

void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep) {
    for (int32_t i = from; i < to; ++i, out += outStep) {
        double x, y;
        LinePosition(line, i, &x, &y);
        bool inside = Inside(x, width) && Inside(y, height);
        Split sx = inside ? SplitAt(x) : Split{}, sy = inside ? SplitAt(y) : Split{};
        bool held = inside && Holds(view, sx.i, sy.i);
        *out = static_cast<uint8_t>(held ? SampleAt(view, PictureSize{width, height}, sx, sy) : 0);
    }
}

}  // namespace sse2
}  // namespace surface
