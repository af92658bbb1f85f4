#include "surface/cores/grid.h"

#include "surface/cores/sample_rows.h"
#include "surface/cores/sampler.h"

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

// The pixels of one side from the first sample to the last; the whole side
// when either lies outside it.
void SideReach(double first, double last, int32_t side, int32_t *from, int32_t *count) {
    Span span{0, side};
    if (Inside(first, side) && Inside(last, side)) span = Reach(SplitAt(first), SplitAt(last), side);
    *from = span.first;
    *count = span.count;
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
    SideReach(grid.left, grid.lastX, size.width, &box.left, &box.width);
    SideReach(grid.top, grid.lastY, size.height, &box.top, &box.height);
    return box;
}

void FillGrid(const Grid &grid, PictureSize size, const PlaneView planes[3], const ChannelOut channels[3],
              GridRows *rows) {
    const PlaneView &layout = planes[0];
    // The rows whose samples the views hold: from the next on, while the
    // rows each reads lie above the views' bottom.
    int32_t from = rows->next, to = from;
    double y = rows->y;
    for (; to < grid.rows; ++to, y = y + grid.step) {
        if (!Inside(y, size.height)) continue;
        Split sy = SplitAt(y);
        if (sy.i + (ReadsNext(sy, size.height) ? 1 : 0) >= layout.bottom) break;
    }
    const double firstY = rows->y;
    *rows = GridRows{to, y};

    // The columns are split once per chunk and shared by the band's rows
    // and planes: the additions that reach them are the same in every row,
    // so are their values.
    GridColumns columns;
    double x = grid.left;
    for (int32_t first = 0; first < grid.columns && from < to; first += static_cast<int32_t>(kGridColumns)) {
        size_t n = static_cast<size_t>(grid.columns - first);
        if (n > kGridColumns) n = kGridColumns;
        x = SplitGridColumns(x, grid.step, n, layout, size.width, &columns);
        y = firstY;
        for (int32_t j = from; j < to; ++j, y = y + grid.step)
            for (int k = 0; k < 3; ++k) {
                const ChannelOut &out = channels[k];
                uint8_t *channel = out.first + static_cast<ptrdiff_t>(j) * out.stride +
                                   static_cast<ptrdiff_t>(static_cast<size_t>(first) * out.step);
                SampleGridRow(planes[k], size.height, columns, y, channel, out.step);
            }
    }
}

}  // namespace surface
