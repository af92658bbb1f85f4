// What the tour's programs wrote into one folder: their PNG files and what
// surface.rbs and movie.rbs printed (surface.txt, movie.txt).
#pragma once

#include <string>

#include "tools/doc-pictures/canvas.h"

namespace pics {

struct Tour {
    std::string folder;
    std::string printed;       // surface.txt
    std::string moviePrinted;  // movie.txt
    bool ok = true;       // false once a file could not be read

    // NAME.png enlarged by the factor; a 1 x 1 blank, and ok false, when it
    // cannot be read.
    Image Picture(const std::string &name, int32_t factor = 1);
};

// The sheets of the reference's pictures, each a name (images/NAME.png) and
// the picture.
struct NamedPicture {
    std::string name;
    Image picture;
};

}  // namespace pics
