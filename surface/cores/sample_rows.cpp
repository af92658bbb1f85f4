// The split of a grid's columns, shared by both forms, and the run-time
// choice between the forms.
#include "surface/cores/sample_rows.h"

#include "surface/cores/processor.h"
#include "surface/cores/sampler.h"

namespace surface {

namespace {

// How many of the columns, by fours, the 16 bytes from the first offset of
// each four hold, a's and counted b's bytes alike, with those 16 bytes
// within the row; their picks filled.
size_t Windowed(GridColumns *columns, ptrdiff_t lastByte) {
    size_t windowed = 0;
    for (size_t first = 0; first + 4 <= columns->count; first += 4) {
        int32_t base = columns->offset[first];
        if (base + 15 > lastByte) break;
        uint8_t *picks = columns->picks[first / 4];
        bool fits = true;
        for (size_t k = 0; k < 4; ++k) {
            int32_t a = columns->offset[first + k] - base, b = columns->next[first + k] - base;
            fits = fits && a >= 0 && a <= 15 && b >= 0 && b <= 15;
            for (size_t byte = 0; byte < 4; ++byte) {
                picks[4 * k + byte] = byte == 0 ? static_cast<uint8_t>(a & 15) : 0x80;
                picks[16 + 4 * k + byte] = byte == 0 ? static_cast<uint8_t>(b & 15) : 0x80;
            }
        }
        if (!fits) break;
        windowed = first + 4;
    }
    return windowed;
}

}  // namespace

double SplitGridColumns(double x, double step, size_t count, const PlaneView &view, int32_t width,
                        GridColumns *columns) {
    if (count > kGridColumns) count = kGridColumns;
    // The last byte of a row the view holds, from its pixel `left`.
    ptrdiff_t lastByte = static_cast<ptrdiff_t>(static_cast<size_t>(view.right - view.left - 1) * view.step);
    int32_t rightmost = view.right < width ? view.right : width;  // b counts left of this column
    bool whole = true;
    for (size_t i = 0; i < count; ++i, x = x + step) {
        Split s = Inside(x, width) ? SplitAt(x) : Split{view.left - 1, 0.0, 0.0};
        if (s.i < view.left || s.i >= view.right) {
            // Weights 0 on the view's first pixel: the sample gives 0.
            columns->offset[i] = columns->next[i] = 0;
            columns->fraction[i] = columns->rest[i] = 0.0;
        } else {
            bool right = s.i + 1 < rightmost;
            int32_t offset = static_cast<int32_t>(static_cast<size_t>(s.i - view.left) * view.step);
            columns->offset[i] = offset;
            columns->next[i] = right ? offset + static_cast<int32_t>(view.step) : offset;
            columns->fraction[i] = right ? s.f : 0.0;
            columns->rest[i] = s.w;
        }
        whole = whole && columns->fraction[i] == 0.0 && columns->rest[i] == 1.0;
    }
    columns->count = count;
    columns->windowed = Windowed(columns, lastByte);
    columns->whole = whole;
    return x;
}

void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep) {
#if KAPREL_AVX2_ROWS
    if (ProcessorRunsAVX2()) avx2::SampleGridRow(view, height, columns, y, out, outStep);
    else
#endif
        sse2::SampleGridRow(view, height, columns, y, out, outStep);
}

void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep) {
#if KAPREL_AVX2_ROWS
    if (ProcessorRunsAVX2()) avx2::SampleLineRun(line, from, to, view, width, height, out, outStep);
    else
#endif
        sse2::SampleLineRun(line, from, to, view, width, height, out, outStep);
}

}  // namespace surface
