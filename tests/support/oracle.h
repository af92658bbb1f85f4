// What KaprelSurface's routines give, worked out the plain way and apart
// from the library: each plane of a picture from a conversion of its own (the
// whole picture drawn by the host over black into a bitmap of the screen's
// format, read back as a 24-bit DIB), and every result computed from those
// planes step by step, as the routines are described. Clear over fast: the
// tests hold the library to it.
#pragma once

#include <cstdint>
#include <vector>

namespace oracle {

// The drawing rectangle holds 16-bit values; the host builds no picture
// wider or higher either.
constexpr int32_t kLargestPictureSide = 32767;

// A picture as the host draws it over black: one plane buffer per colour
// (0 red, 1 green, 2 blue), width × height bytes, top row first. The size is
// what the picture's description says, drawn or not; `drawn` is false for
// nil, a side of 0 or less or past kLargestPictureSide, or a failure.
struct Planes {
    bool given = false;  // false: nil
    bool drawn = false;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> plane[3];
};

// The three planes of a picture, each from a conversion of its own.
Planes Convert(const void *picture);

// ConvertPlane(picture, plane, out): the picture drawn afresh and read back,
// one plane of it into out. False when it cannot be drawn.
bool ConvertPlane(const void *picture, int plane, Planes *out);

struct Point {
    double h, v;
};

// A MemoryBlock a routine returns, or nil.
struct Block {
    bool made = false;
    std::vector<uint8_t> bytes;
};

// A picture a routine returns, 0x00RRGGBB top row first, or nil.
struct Picture {
    bool made = false;
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The sampling rule on a plane buffer w × h, for 0 <= x <= w − 1 and
// 0 <= y <= h − 1.
int BilinearSample(const std::vector<uint8_t> &plane, int32_t w, int32_t h, double x, double y);

// The routines, on pictures already converted (a nil picture is Planes{}).
uint32_t GetPixel(const Planes &picture, double x, double y);
Block GetLineMemoryBlock(const Planes &picture, int32_t plane, Point pt1, Point pt2, double scale);
Picture GetLinePicture(const Planes &picture, Point pt1, Point pt2, double scale);
Picture GetPicture(const Planes &picture, Point leftTop, Point widthHeight, double scale);
Block GetPlaneMemoryBlock(const Planes &picture, int32_t plane);
Picture GetPlanePicture(const Planes &picture, int32_t plane, bool bw);
Picture ChangeRGBtoBGR(const Planes &picture);
Picture ChangeRGBOrder(const Planes &picture, int32_t r, int32_t g, int32_t b);
// Null stands for a nil block.
Picture MergePlaneMemoryBlock(int32_t w, int32_t h, const Block *r, const Block *g, const Block *b);
Picture MergePlanePicture(const Planes &r, const Planes &g, const Planes &b);
Block GetIntensityDistribution(const Planes &picture, int32_t plane, const Planes &area);
// A mask that is not given is no mask.
Picture BlendPictures(const Planes &receiver, const Planes &source, const Planes &mask, double opacity);

}  // namespace oracle
