// doc-pictures TOUR_FOLDER IMAGES_FOLDER: the reference's pictures from what
// the tour's programs wrote into TOUR_FOLDER (their PNG files, and what
// they printed in surface.txt and movie.txt), labelled in a DejaVu font.
#include <cstdio>
#include <string>
#include <utility>

#include "tools/doc-pictures/sheets.h"
#include "tools/doc-pictures/text.h"
#include "tools/kaprel-host/files.h"

namespace {

bool Write(const std::string &folder, const pics::NamedPicture &sheet) {
    std::string path = folder + "/" + sheet.name + ".png", problem;
    // A failed write leaves its reason in `problem`, reported here with the path.
    if (lang::WriteBytes(path, lang::EncodePng(sheet.picture), problem)) return true;
    std::fprintf(stderr, "doc-pictures: %s: %s\n", path.c_str(), problem.c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: doc-pictures TOUR_FOLDER IMAGES_FOLDER\n");
        return 2;
    }
    std::string problem;
    // The font comes first, since laying out the sheets measures and draws text.
    if (!pics::LoadFont(KAPREL_LABEL_FONT, problem)) {
        std::fprintf(stderr, "doc-pictures: %s: %s\n", KAPREL_LABEL_FONT, problem.c_str());
        return 1;
    }
    // `ok` starts true, and building the sheets can clear it.
    pics::Tour tour{argv[1], {}, {}, true};
    // Both texts must be read before the sheets are built: MovieSheets looks up its frame numbers
    // in moviePrinted.
    for (auto [file, text] : {std::pair{"surface.txt", &tour.printed}, {"movie.txt", &tour.moviePrinted}}) {
        if (!lang::ReadBytes(tour.folder + "/" + file, *text, problem)) {
            std::fprintf(stderr, "doc-pictures: %s/%s: %s\n", tour.folder.c_str(), file, problem.c_str());
            return 1;
        }
    }
    std::vector<pics::NamedPicture> sheets = pics::SurfaceSheets(tour);
    for (pics::NamedPicture &sheet : pics::MovieSheets(tour)) sheets.push_back(std::move(sheet));
    // Tested after both sets are built, so one run can report problems from each, and before the
    // first write, so a failed tour writes no picture.
    if (!tour.ok) return 1;
    // Stops at the first failure; sheets written before it stay in the folder.
    for (const pics::NamedPicture &sheet : sheets)
        if (!Write(argv[2], sheet)) return 1;
    return 0;
}
