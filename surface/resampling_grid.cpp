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
// would pass kMostSamples or stop advancing.
int64_t CountSteps(double start, double extent, double step) {
    double end = start + extent, x = start;
    int64_t n = 0;
    while (end > x) {
        double next = x + step;
        if (++n > kMostSamples || next == x) return -1;
        x = next;
    }
    return n;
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
    int64_t ow = CountSteps(L, W, step), oh = CountSteps(T, H, step);
    if (ow < 0 || oh < 0 || ow * oh > kMostSamples) return false;
    *grid = {L, T, step, static_cast<int32_t>(ow), static_cast<int32_t>(oh)};
    return true;
}

void FillGrid(const Grid &grid, const uint8_t *const planes[3], int32_t w, int32_t h, uint8_t *const channels[3]) {
    // The columns are split once per chunk and shared by every row: the
    // additions that reach them are the same in every row, so are their values.
    constexpr int32_t kChunk = 512;
    size_t left[kChunk], right[kChunk];  // offsets of the a and b neighbours in a row
    double rightThere[kChunk];           // 0.0 where column ix + 1 lies outside: b and d count as 0
    double fraction[kChunk], rest[kChunk];
    // One row of one plane's neighbours, gathered so that the sums run over
    // contiguous values.
    int32_t a[kChunk], b[kChunk], c[kChunk], d[kChunk];
    size_t row = static_cast<size_t>(w), columns = static_cast<size_t>(grid.columns);

    double x = grid.left;
    for (int32_t first = 0; first < grid.columns; first += kChunk) {
        int32_t n = grid.columns - first < kChunk ? grid.columns - first : kChunk;
        for (int32_t i = 0; i < n; ++i, x = x + grid.step) {
            Split sx = Splittable(x, w) ? SplitAt(x) : Split{0, 0.0, 1.0};  // never, for a grid of this picture
            bool inside = sx.i + 1 < w;
            left[i] = static_cast<size_t>(sx.i);
            right[i] = inside ? left[i] + 1 : left[i];
            rightThere[i] = inside ? 1.0 : 0.0;
            fraction[i] = sx.f;
            rest[i] = sx.w;
        }

        double y = grid.top;
        for (int32_t j = 0; j < grid.rows; ++j, y = y + grid.step) {
            Split sy = Splittable(y, h) ? SplitAt(y) : Split{0, 0.0, 1.0};
            bool inside = sy.i + 1 < h;
            size_t top = static_cast<size_t>(sy.i) * row, below = inside ? top + row : top;
            double belowThere = inside ? 1.0 : 0.0;
            size_t out = static_cast<size_t>(j) * columns + static_cast<size_t>(first);
            for (int k = 0; k < 3; ++k) {
                const uint8_t *upper = planes[k] + top, *lower = planes[k] + below;
                for (int32_t i = 0; i < n; ++i) {
                    a[i] = upper[left[i]];
                    b[i] = upper[right[i]];
                    c[i] = lower[left[i]];
                    d[i] = lower[right[i]];
                }
                GridRow weights = {a, b, c, d, rightThere, fraction, rest, belowThere, sy};
                WeightGridRow(weights, static_cast<size_t>(n), channels[k] + out);
            }
        }
    }
}

}  // namespace surface
