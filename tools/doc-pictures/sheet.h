// Pictures laid out side by side on a light background, each framed under
// its title, with a wider gap where the "before" pictures end and the
// "after" ones begin. A sheet is kept to the width of the reference's text
// column: what does not fit goes on in a row below.
#pragma once

#include <string>
#include <vector>

#include "tools/doc-pictures/canvas.h"

namespace pics {

// The reference's text column in a window 1024 pixels wide is 657 pixels.
const int32_t kSheetWidth = 648;

struct Panel {
    std::string title;  // lines separated by '\n'
    Image picture;
};

struct Group {
    std::vector<Panel> panels;
};

// The groups left to right, titles on one level, pictures top-aligned below
// them, in rows of at most kSheetWidth: a group that does not fit beside the
// one before starts a row, and a group too wide for a row of its own is
// split into rows of as even a number of panels as can be. Only a single
// panel wider than that makes a wider sheet.
Image Sheet(const std::vector<Group> &groups);

}  // namespace pics
