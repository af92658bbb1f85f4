// A histogram of 256 counters drawn as bars on a white plot with a base line
// and marks every 32 values.
#pragma once

#include <array>
#include <cstdint>

#include "tools/doc-pictures/canvas.h"

namespace pics {

// Each value `barWidth` pixels wide; the highest counter `height` pixels
// high. All counters 0 gives the empty plot.
Image BarChart(const std::array<int64_t, 256> &counts, int32_t barWidth, int32_t height, uint32_t barColour);

}  // namespace pics
