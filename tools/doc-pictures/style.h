// The colours and text sizes that all of the reference's pictures share.
#pragma once

#include <cstdint>

namespace pics {

const uint32_t kBackground = 0x00D8D8D8;
const uint32_t kFrameColour = 0x00404040;
const uint32_t kInk = 0x00202020;        // titles and labels
const uint32_t kPaper = 0x00FFFFFF;      // charts and swatches' labels
const uint32_t kMarkColour = 0x00FFFF00; // lines and rectangles drawn over a picture
const int32_t kTitleSize = 14;
const int32_t kLabelSize = 12;

}  // namespace pics
