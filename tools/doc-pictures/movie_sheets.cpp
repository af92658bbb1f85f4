// The movie tour's frames: the stand-in QuickTime draws frame n with red n,
// so each frame's number is read back from its first pixel.
#include <cstdio>

#include "tools/doc-pictures/sheet.h"
#include "tools/doc-pictures/sheets.h"

namespace pics {

namespace {

// The times examples/movie.rbs saves its strip at, movie-strip-0 to -4.
const char *const kStripTimes[] = {"0", "2.5", "5", "7.5", "10"};

std::string FrameOf(const Image &frame) {
    return "frame " + std::to_string(frame.pixels.empty() ? 0 : frame.pixels[0] >> 16 & 0xFF);
}

Panel Frame(Tour &tour, const std::string &name, const std::string &what) {
    Image frame = tour.Picture(name);
    return {what + "\n" + FrameOf(frame), frame};
}

}  // namespace

std::vector<NamedPicture> MovieSheets(Tour &tour) {
    Group strip;
    for (size_t i = 0; i < sizeof kStripTimes / sizeof kStripTimes[0]; ++i)
        strip.panels.push_back(Frame(tour, "movie-strip-" + std::to_string(i),
                                     std::string("GetMoviePict(") + kStripTimes[i] + ")"));
    return {
        {"movie-frames", Sheet({strip})},
        {"movie-cut-paste",
         Sheet({{{Frame(tour, "movie-player-before-cut", "GetMovieCurrentPicture\nat 2 s, before the cut")}},
                {{Frame(tour, "movie-player-after-cut", "GetMovieCurrentPicture\nat 2 s, after mcCut of 2 s to 3 s"),
                  Frame(tour, "movie-player-after-paste", "GetMovieCurrentPicture\nat 0 s, after mcPaste at 0 s")}}})},
    };
}

}  // namespace pics
