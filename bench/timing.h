// The timing program's parts: the rows it times, on the pictures of one
// side, and how one row is measured.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace timing {

// The pictures, blocks and points every row of one side reads, made once.
struct Subjects {
    int32_t side = 0;
    void *picture = nullptr;                 // the receiver
    void *green = nullptr, *blue = nullptr;  // two more pictures, for merges
    void *source = nullptr, *mask = nullptr, *area = nullptr;
    void *redBlock = nullptr, *greenBlock = nullptr, *blueBlock = nullptr;  // side × side planes
    void *regionLeftTop = nullptr, *regionSize = nullptr;                   // 16 × 16, near the middle
    void *wholeLeftTop = nullptr, *wholeSize = nullptr;                     // the whole picture
    void *lineFrom = nullptr, *lineTo = nullptr;                            // 20 pixels, across the middle
};
Subjects MakeSubjects(int32_t side);
void ReleaseSubjects(Subjects &s);
constexpr int32_t kSmallestSide = 28;  // room for the region and the line

// One timed row: `call` runs in the timing and gives what `release` frees
// after it (null for nothing); `setUp`, when there is one, runs before each
// timing, untimed.
struct Row {
    std::string name;
    std::function<void *()> call;
    void (*release)(void *) = nullptr;
    std::function<void()> setUp;
    bool givesObject = true;  // a nil result means the row measured a refusal
};
std::vector<Row> FloorRows(const Subjects &s);   // F, G and H, with plain Win32 calls
bool FloorsUseDIBSections();                     // false: F and G draw into screen-compatible bitmaps
std::vector<Row> MethodRows(const Subjects &s);  // every KaprelSurface method

struct Figure {
    double ms = 0;             // the least of the repetitions
    int64_t globalBytes = -1;  // the most above what was in use before; -1 where not counted
    int64_t bitmapBytes = -1;
    int64_t togetherBytes = -1;
    bool gaveNil = false;
};
Figure Measure(const Row &row, int repetitions);

}  // namespace timing
