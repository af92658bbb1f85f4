// Pictures laid out side by side on a light background, each framed under
// its title, with a wider gap where the "before" pictures end and the
// "after" ones begin.
#pragma once

#include <string>
#include <vector>

#include "tools/doc-pictures/canvas.h"

namespace pics {

struct Panel {
    std::string title;  // lines separated by '\n'
    Image picture;
};

struct Group {
    std::vector<Panel> panels;
};

// The groups left to right, titles on one level, pictures top-aligned
// below them.
Image Sheet(const std::vector<Group> &groups);

}  // namespace pics
