// Labels on the reference's pictures, in a DejaVu font drawn by
// stb_truetype (Debian's fonts-dejavu-core and libstb-dev).
#pragma once

#include <cstdint>
#include <string>

#include "tools/doc-pictures/canvas.h"

namespace pics {

// Loads the font once; false, with the reason, when it cannot be read.
bool LoadFont(const std::string &path, std::string &problem);

// A line of ASCII text `size` pixels high (ascent to descent) with its top
// at `top`, blended onto the image in `colour`. TextWidth is the width it
// takes. Lines are separated by '\n'; TextHeight counts them.
void DrawText(Image &image, int32_t left, int32_t top, const std::string &text, int32_t size, uint32_t colour);
int32_t TextWidth(const std::string &text, int32_t size);
int32_t TextHeight(const std::string &text, int32_t size);

}  // namespace pics
