/*
 * Loads one of the tour's PNG files by name; a failure is printed with its path and reason and
 * leaves ok false, but the caller can carry on with further pictures.
 */
#include "tools/doc-pictures/tour.h"

#include <cstdio>

#include "tools/kaprel-host/files.h"

namespace pics {

Image Tour::Picture(const std::string &name, int32_t factor) {
    Image image;
    std::string bytes, problem;
    std::string path = folder + "/" + name + ".png";
    if (!lang::ReadBytes(path, bytes, problem) || !lang::DecodeImage(bytes, image, problem)) {
        std::fprintf(stderr, "doc-pictures: %s: %s\n", path.c_str(), problem.c_str());
        ok = false;
        return Blank(1, 1, 0);
    }
    return factor == 1 ? image : Enlarge(image, factor);
}

}  // namespace pics
