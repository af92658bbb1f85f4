// Pictures laid out side by side on a light background, each framed, with
// a wider gap where the "before" pictures end and the "after" ones begin.
#pragma once

#include <vector>

#include "tools/doc-pictures/canvas.h"

namespace pics {

struct Group {
    std::vector<Image> pictures;
};

// The groups left to right, pictures top-aligned.
Image Sheet(const std::vector<Group> &groups);

}  // namespace pics
