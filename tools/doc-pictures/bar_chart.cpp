#include "tools/doc-pictures/bar_chart.h"

#include <algorithm>

namespace pics {

namespace {

const int32_t kPad = 4;          // plot edge to the first bar and to the top
const int32_t kTick = 4;         // marks below the base line
const uint32_t kPaper = 0x00FFFFFF;
const uint32_t kAxis = 0x00000000;

}  // namespace

Image BarChart(const std::array<int64_t, 256> &counts, int32_t barWidth, int32_t height, uint32_t barColour) {
    int64_t highest = *std::max_element(counts.begin(), counts.end());
    int32_t width = 256 * barWidth + 2 * kPad;
    int32_t base = kPad + height;  // the row of the base line
    Image chart = Blank(width, base + 1 + kTick + kPad, kPaper);
    for (int32_t v = 0; v < 256; ++v) {
        if (highest <= 0 || counts[v] <= 0) continue;
        int32_t bar = static_cast<int32_t>(counts[v] * height / highest);
        FillRect(chart, kPad + v * barWidth, base - bar, barWidth, bar, barColour);
    }
    FillRect(chart, 0, base, width, 1, kAxis);
    for (int32_t v = 0; v <= 256; v += 32)
        FillRect(chart, kPad + std::min(v, 255) * barWidth, base + 1, 1, kTick, kAxis);
    return chart;
}

}  // namespace pics
