// A histogram of 256 counters drawn as bars on a white plot, with its count
// scale on the left and the values 0 to 255 below.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/doc-pictures/canvas.h"

namespace pics {

// Each value `barWidth` pixels wide; the highest counter `height` pixels
// high. All counters 0 gives the empty plot. The scale's titles name what is
// counted and what the values are.
Image BarChart(const std::array<int64_t, 256> &counts, int32_t barWidth, int32_t height, uint32_t barColour,
               const std::string &countTitle, const std::string &valueTitle);

}  // namespace pics
