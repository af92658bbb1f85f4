// The movie tour's frames: the stand-in QuickTime draws frame n with red n,
// so each frame's number is read back from its first pixel. Under the
// player's frames, the movie's frame at each whole second, the player's
// second marked.
#include <cstdio>

#include "tools/doc-pictures/sheet.h"
#include "tools/doc-pictures/sheets.h"
#include "tools/doc-pictures/style.h"
#include "tools/doc-pictures/text.h"
#include "tools/doc-pictures/tour_results.h"

namespace pics {

namespace {

// The times examples/movie.rbs saves its strip at, movie-strip-0 to -4.
const char *const kStripTimes[] = {"0", "2.5", "5", "7.5", "10"};
const int32_t kSecondWidth = 16;  // a second of the movie under a frame
const int32_t kSecondHeight = 18;
const int32_t kLineSize = 10;
const uint32_t kSecondColour = 0x00F0F0F0;

int32_t FrameNumber(const Image &frame) {
    return static_cast<int32_t>(frame.pixels.empty() ? 0 : frame.pixels[0] >> 16 & 0xFF);
}

Panel Frame(Tour &tour, const std::string &name, const std::string &what) {
    Image frame = tour.Picture(name);
    return {what + "\nframe " + std::to_string(FrameNumber(frame)), frame};
}

// The movie's seconds as cells holding their frame numbers, `at` marked.
Image Seconds(const std::vector<int32_t> &frames, size_t at) {
    Image row = Blank(static_cast<int32_t>(frames.size()) * kSecondWidth + 1, kSecondHeight, kFrameColour);
    for (size_t i = 0; i < frames.size(); ++i) {
        int32_t left = static_cast<int32_t>(i) * kSecondWidth + 1;
        FillRect(row, left, 1, kSecondWidth - 1, kSecondHeight - 2, i == at ? kMarkColour : kSecondColour);
        std::string label = std::to_string(frames[i]);
        DrawText(row, left + (kSecondWidth - 1 - TextWidth(label, kLineSize)) / 2, (kSecondHeight - kLineSize) / 2 - 1,
                 label, kLineSize, kInk);
    }
    return row;
}

// The player's frame above the movie's seconds, the second it plays marked.
Panel PlayerFrame(Tour &tour, const std::string &name, const std::string &what, const std::string &printed,
                  size_t second) {
    Panel panel = Frame(tour, name, what);
    std::vector<int32_t> frames;
    if (!ReadNumbers(tour.moviePrinted, printed, frames)) {
        std::fprintf(stderr, "doc-pictures: no \"%s\" in movie.txt\n", printed.c_str());
        tour.ok = false;
    }
    Image seconds = Seconds(frames, second);
    std::string caption = "the movie's frame at each second";
    int32_t width = std::max(panel.picture.width, std::max(seconds.width, TextWidth(caption, kLineSize)));
    Image both = Blank(width, panel.picture.height + 6 + TextHeight(caption, kLineSize) + seconds.height, kBackground);
    Paste(both, panel.picture, 0, 0);
    DrawText(both, 0, panel.picture.height + 4, caption, kLineSize, kInk);
    Paste(both, seconds, 0, both.height - seconds.height);
    panel.picture = both;
    return panel;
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
         Sheet({{{PlayerFrame(tour, "movie-player-before-cut", "GetMovieCurrentPicture\nat 2 s, before the cut",
                              "frames each second before the cut:", 2)}},
                {{PlayerFrame(tour, "movie-player-after-cut", "GetMovieCurrentPicture\nat 2 s, after mcCut of 2 s to 3 s",
                              "frames each second after the cut:", 2),
                  PlayerFrame(tour, "movie-player-after-paste", "GetMovieCurrentPicture\nat 0 s, after mcPaste at 0 s",
                              "frames each second after the paste:", 0)}}})},
    };
}

}  // namespace pics
