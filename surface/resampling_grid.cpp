#include "surface/resampling_grid.h"

#include "surface/exact_rows.h"
#include "surface/sampling.h"

namespace surface {

namespace {

// Estimates of the counts (extent × Scale) must stay below this, leaving
// room under 2^31 for what the rounding of the additions adds.
constexpr double kMostEstimated = 1073741824.0;  // 2^30
constexpr int64_t kMostSamples = 2147483647;

// The steps from `start` while below start + extent, or −1 when they
// would pass kMostSamples or stop advancing; `last` is the last one taken.
int64_t CountSteps(double start, double extent, double step, double *last) {
    double end = start + extent, x = start;
    int64_t n = 0;
    *last = start;
    while (end > x) {
        double next = x + step;
        if (++n > kMostSamples || next == x) return -1;
        *last = x;
        x = next;
    }
    return n;
}

// From the first sample's pixel to the one after the last sample's, within
// a side of `side` pixels.
void Span(double first, double last, int32_t side, int32_t *from, int32_t *count) {
    int32_t a = Splittable(first, side) ? SplitAt(first).i : 0;
    int32_t b = Splittable(last, side) ? SplitAt(last).i + 1 : side - 1;
    if (b > side - 1) b = side - 1;
    if (b < a) b = a;
    *from = a;
    *count = b - a + 1;
}

}  // namespace

bool PlanGrid(PictureSize size, Point leftTop, Point widthHeight, double scale, Grid *grid) {
    double right = static_cast<double>(size.width) - 1.0, bottom = static_cast<double>(size.height) - 1.0;
    double L = leftTop.h, T = leftTop.v, W = widthHeight.h, H = widthHeight.v;
    if (L < 0 || L > right || T < 0 || T > bottom || W < 0 || L + W > right || H < 0 || T + H > bottom) return false;
    if (scale < 0 || scale == 0) return false;

    // Bounded before counting, so that no count runs long; a NaN passes.
    double columns = W * scale, rows = H * scale;
    if (columns > kMostEstimated || rows > kMostEstimated || (columns + 1) * (rows + 1) > kMostEstimated) return false;
    double step = 1.0 / scale;
    double lastX, lastY;
    int64_t ow = CountSteps(L, W, step, &lastX), oh = CountSteps(T, H, step, &lastY);
    if (ow < 0 || oh < 0 || ow * oh > kMostSamples) return false;
    *grid = {L, T, step, static_cast<int32_t>(ow), static_cast<int32_t>(oh), lastX, lastY};
    return true;
}

Box GridBox(const Grid &grid, PictureSize size) {
    Box box;
    Span(grid.left, grid.lastX, size.width, &box.left, &box.width);
    Span(grid.top, grid.lastY, size.height, &box.top, &box.height);
    return box;
}

void FillGrid(const Grid &grid, const PlaneView planes[3], const ChannelOut channels[3]) {
    // The columns are split once per chunk and shared by every row: the
    // additions that reach them are the same in every row, so are their values.
    constexpr int32_t kChunk = 512;
    const PlaneView &layout = planes[0];
    ptrdiff_t left[kChunk], right[kChunk];  // offsets of the a and b neighbours in a row
    double rightThere[kChunk];              // 0.0 where column ix + 1 lies outside: b and d count as 0
    double fraction[kChunk], rest[kChunk];
    // One row of one plane's neighbours, gathered so that the sums run over
    // contiguous values, and the row's samples before they go to the channel.
    int32_t a[kChunk], b[kChunk], c[kChunk], d[kChunk];
    uint8_t values[kChunk];

    double x = grid.left;
    for (int32_t first = 0; first < grid.columns; first += kChunk) {
        int32_t n = grid.columns - first < kChunk ? grid.columns - first : kChunk;
        for (int32_t i = 0; i < n; ++i, x = x + grid.step) {
            Split sx = Splittable(x, layout.right) ? SplitAt(x) : Split{layout.left, 0.0, 1.0};
            if (sx.i < layout.left) sx = Split{layout.left, 0.0, 1.0};  // never, for a grid of this box
            bool inside = sx.i + 1 < layout.right;
            left[i] = static_cast<ptrdiff_t>(static_cast<size_t>(sx.i - layout.left) * layout.step);
            right[i] = inside ? left[i] + static_cast<ptrdiff_t>(layout.step) : left[i];
            rightThere[i] = inside ? 1.0 : 0.0;
            fraction[i] = sx.f;
            rest[i] = sx.w;
        }

        double y = grid.top;
        for (int32_t j = 0; j < grid.rows; ++j, y = y + grid.step) {
            Split sy = Splittable(y, layout.bottom) ? SplitAt(y) : Split{layout.top, 0.0, 1.0};
            if (sy.i < layout.top) sy = Split{layout.top, 0.0, 1.0};
            bool inside = sy.i + 1 < layout.bottom;
            ptrdiff_t top = static_cast<ptrdiff_t>(sy.i - layout.top) * layout.stride;
            ptrdiff_t below = inside ? top + layout.stride : top;
            double belowThere = inside ? 1.0 : 0.0;
            for (int k = 0; k < 3; ++k) {
                const uint8_t *upper = planes[k].first + top, *lower = planes[k].first + below;
                for (int32_t i = 0; i < n; ++i) {
                    a[i] = upper[left[i]];
                    b[i] = upper[right[i]];
                    c[i] = lower[left[i]];
                    d[i] = lower[right[i]];
                }
                GridRow weights = {a, b, c, d, rightThere, fraction, rest, belowThere, sy};
                WeightGridRow(weights, static_cast<size_t>(n), values);
                const ChannelOut &out = channels[k];
                uint8_t *channel = out.first + static_cast<ptrdiff_t>(j) * out.stride +
                                   static_cast<ptrdiff_t>(static_cast<size_t>(first) * out.step);
                for (int32_t i = 0; i < n; ++i) channel[static_cast<size_t>(i) * out.step] = values[i];
            }
        }
    }
}

}  // namespace surface
