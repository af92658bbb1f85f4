// The timing program's parts: the rows it times, on the pictures of one
// side, how one row is measured, and the goal each method is held to.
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
    void *topLeft = nullptr, *bottomRight = nullptr;                        // the corners' pixels
};
Subjects MakeSubjects(int32_t side);
void ReleaseSubjects(Subjects &s);
constexpr int32_t kSmallestSide = 28;  // room for the region and the line

// The floors of one side, in ms: what a method cannot avoid, with plain
// Win32 calls and the host's own services on the same pictures.
struct Floors {
    double D = 0;            // the host draws the picture into a fresh whole-picture section
    double B1 = 0, B2 = 0;   // the same pixels read in bands, one plane / the rows copied out
    double A1 = 0, A2 = 0;   // a new w × h MemoryBlock; a fresh 24-bit DIB written once
    double A1w = 0;          // the new MemoryBlock with its bytes written once
    double H = 0;            // the host's picture built from a 24-bit DIB
    double blendRows = 0;    // the library's blend rows alone, over w × h × 3 bytes
    double maskedBlendRows = 0;
};

// What a method should cost at most, as text and from the floors of its run.
struct Goal {
    const char *text = nullptr;  // null: no goal
    double (*of)(const Floors &) = nullptr;
};

// One timed row: `call` runs in the timing and gives what `release` frees
// after it (null for nothing); `setUp`, when there is one, runs before each
// timing, untimed. A floor's row says which floor it measures; a method's,
// its goal.
struct Row {
    std::string name;
    std::function<void *()> call;
    void (*release)(void *) = nullptr;
    std::function<void()> setUp;
    bool givesObject = true;  // a nil result means the row measured a refusal, or a floor failed
    double Floors::*floor = nullptr;
    Goal goal;
};
std::vector<Row> FloorRows(const Subjects &s);       // every floor
std::vector<Row> BlendRowFloors(const Subjects &s);  // the blend rows' two floors, for FloorRows
std::vector<Row> MethodRows(const Subjects &s);      // every KaprelSurface method

struct Figure {
    double ms = 0;             // the least of the repetitions
    int64_t globalBytes = -1;  // the most above what was in use before; -1 where not counted
    int64_t bitmapBytes = -1;
    int64_t togetherBytes = -1;
    bool gaveNil = false;
};
Figure Measure(const Row &row, int repetitions);

}  // namespace timing
