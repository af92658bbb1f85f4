// doc-pictures TOUR_FOLDER IMAGES_FOLDER: the reference's before/after
// pictures from what the surface tour wrote into TOUR_FOLDER (its PNG files
// and surface.txt), enlarged so that 8 x 6 pixels can be seen.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/doc-pictures/bar_chart.h"
#include "tools/doc-pictures/canvas.h"
#include "tools/doc-pictures/sheet.h"
#include "tools/doc-pictures/tour_results.h"
#include "tools/kaprel-host/files.h"

namespace {

using pics::Group;
using pics::Image;

const int32_t kFactor = 16;
const uint32_t kMarkColour = 0x00FFFF00;

// Where examples/surface.rbs draws its line and takes its region, in the
// scene's pixels (a pixel's colour sits at its whole co-ordinates).
const double kLineFrom[2] = {0, 0}, kLineTo[2] = {7, 0};
const double kRegionLeftTop[2] = {2, 1}, kRegionSize[2] = {4, 3};

// A point of the scene on the enlarged picture: the middle of its pixel.
double Enlarged(double at) { return (at + 0.5) * kFactor; }

struct Tour {
    std::string folder;
    bool ok = true;

    Image Picture(const std::string &name) {
        Image image;
        std::string bytes, problem;
        std::string path = folder + "/" + name + ".png";
        if (!lang::ReadBytes(path, bytes, problem) || !lang::DecodeImage(bytes, image, problem)) {
            std::fprintf(stderr, "doc-pictures: %s: %s\n", path.c_str(), problem.c_str());
            ok = false;
            return pics::Blank(1, 1, 0);
        }
        return pics::Enlarge(image, kFactor);
    }
};

Image LineOverScene(Tour &tour) {
    Image scene = tour.Picture("surface-scene");
    pics::DrawLine(scene, Enlarged(kLineFrom[0]), Enlarged(kLineFrom[1]), Enlarged(kLineTo[0]),
                   Enlarged(kLineTo[1]), 4, kMarkColour);
    return scene;
}

Image RegionOverScene(Tour &tour) {
    Image scene = tour.Picture("surface-scene");
    int32_t left = static_cast<int32_t>(Enlarged(kRegionLeftTop[0]));
    int32_t top = static_cast<int32_t>(Enlarged(kRegionLeftTop[1]));
    pics::OutlineRect(scene, left - 1, top - 1, static_cast<int32_t>(kRegionSize[0] * kFactor) + 3,
                      static_cast<int32_t>(kRegionSize[1] * kFactor) + 3, 3, kMarkColour);
    return scene;
}

bool Write(const std::string &folder, const std::string &name, const Image &image) {
    std::string path = folder + "/" + name + ".png", problem;
    if (lang::WriteBytes(path, lang::EncodePng(image), problem)) return true;
    std::fprintf(stderr, "doc-pictures: %s: %s\n", path.c_str(), problem.c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: doc-pictures TOUR_FOLDER IMAGES_FOLDER\n");
        return 2;
    }
    Tour tour{argv[1]};
    std::string images = argv[2];

    std::string printed, problem;
    std::array<int64_t, 256> counts{};
    if (!lang::ReadBytes(tour.folder + "/surface.txt", printed, problem) ||
        !pics::ReadHistogram(printed, "red histogram under the mask:", counts)) {
        std::fprintf(stderr, "doc-pictures: no histogram in %s/surface.txt\n", tour.folder.c_str());
        return 1;
    }

    struct Sheet {
        const char *name;
        std::vector<Group> groups;
    };
    const std::vector<Sheet> sheets = {
        {"planes", {{{tour.Picture("surface-scene")}},
                    {{tour.Picture("surface-plane-red"), tour.Picture("surface-plane-green-grey")}}}},
        {"channel-order", {{{tour.Picture("surface-scene")}},
                           {{tour.Picture("surface-bgr"), tour.Picture("surface-order-120")}}}},
        {"line-profile", {{{LineOverScene(tour)}}, {{tour.Picture("surface-line")}}}},
        {"scaled-region", {{{RegionOverScene(tour)}}, {{tour.Picture("surface-region")}}}},
        {"histogram", {{{tour.Picture("surface-scene"), tour.Picture("surface-mask")}},
                       {{pics::BarChart(counts, 2, 96, 0x00B00000)}}}},
        {"masked-blend", {{{tour.Picture("surface-scene"), tour.Picture("surface-bgr"), tour.Picture("surface-mask")}},
                          {{tour.Picture("surface-blend-masked"), tour.Picture("surface-blend-half"),
                            tour.Picture("surface-blend-white-masked-half")}}}},
    };
    if (!tour.ok) return 1;
    for (const Sheet &sheet : sheets)
        if (!Write(images, sheet.name, pics::Sheet(sheet.groups))) return 1;
    return 0;
}
