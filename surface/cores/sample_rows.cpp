// The split of a grid's columns, shared by both forms, and the run-time
// choice between the forms.
#include "surface/cores/sample_rows.h"

#include "surface/exact_rows.h"
#include "surface/sampling.h"

namespace surface {

double SplitGridColumns(double x, double step, size_t count, const PlaneView &view, int32_t width,
                        GridColumns *columns) {
    if (count > kGridColumns) count = kGridColumns;
    // Past this column a read of four bytes from a's would leave the row.
    ptrdiff_t lastByte = static_cast<ptrdiff_t>(static_cast<size_t>(view.right - view.left - 1) * view.step);
    int32_t rightmost = view.right < width ? view.right : width;  // b counts left of this column
    size_t gathered = 0;
    bool gathering = true, whole = true;
    for (size_t i = 0; i < count; ++i, x = x + step) {
        Split s = Splittable(x, width) ? SplitAt(x) : Split{view.left - 1, 0.0, 0.0};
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
        gathering = gathering && columns->offset[i] + 3 <= lastByte;
        if (gathering) gathered = i + 1;
    }
    columns->count = count;
    columns->gathered = gathered;
    columns->whole = whole;
    return x;
}

void SampleGridRow(const PlaneView &view, int32_t height, const GridColumns &columns, double y, uint8_t *out,
                   size_t outStep) {
    if (ProcessorRunsAVX2()) avx2::SampleGridRow(view, height, columns, y, out, outStep);
    else sse2::SampleGridRow(view, height, columns, y, out, outStep);
}

void SampleLineRun(const LineSamples &line, int32_t from, int32_t to, const PlaneView &view, int32_t width,
                   int32_t height, uint8_t *out, size_t outStep) {
    if (ProcessorRunsAVX2()) avx2::SampleLineRun(line, from, to, view, width, height, out, outStep);
    else sse2::SampleLineRun(line, from, to, view, width, height, out, outStep);
}

}  // namespace surface
