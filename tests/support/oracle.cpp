#include "tests/support/oracle.h"

#include <cmath>

#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"
#include "tests/support/strides.h"

namespace oracle {

namespace {

using kt::Stride;

// The host's records as its services take them.
struct Description {
    int32_t hostWord0, hostWord1;
    int32_t width, height;
};
struct Rect16 {
    int16_t top, left, bottom, right;
};

// A service by its name, through the resolver the host hands a library.
template <typename F>
F Service(const char *name) {
    return reinterpret_cast<F>(rbhost::Resolve(name));
}

// The Double nearest to 1/255, a little below it.
constexpr double kOneOver255 = 1.0 / 255.0;
// No block or DIB a routine makes may pass this many bytes.
constexpr int64_t kLargestSize = 0x7FFFFFFF;

BITMAPINFOHEADER Header24(int32_t width, int32_t height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // bottom-up
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    return h;
}

// A blank 24-bit DIB made into a bitmap compatible with the screen: the
// screen's format, black.
HBITMAP BlankBitmap(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader = Header24(width, height);
    std::vector<uint8_t> black(static_cast<size_t>(Stride(width) * height), 0);
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    RealizePalette(screen);
    HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, black.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The rectangle 0, 0, width, height of a context copied into a new bitmap
// compatible with it.
HBITMAP CopyOfDrawing(HDC dc, int32_t width, int32_t height) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return nullptr;
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    bool copied = false;
    if (copy) {
        HGDIOBJ previous = SelectObject(memory, copy);
        copied = previous && BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        if (previous) SelectObject(memory, previous);
    }
    DeleteDC(memory);
    if (!copied && copy) {
        DeleteObject(copy);
        copy = nullptr;
    }
    return copy;
}

// A bitmap read at 24 bits with the default palette: the header completed
// by a first GetDIBits, then all rows, bottom row first.
bool ReadBitmap24(HBITMAP bitmap, int32_t width, int32_t height, std::vector<uint8_t> *rows) {
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    HPALETTE previous = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen);
    BITMAPINFO info{};
    info.bmiHeader = Header24(width, height);
    bool read = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), nullptr, &info, DIB_RGB_COLORS) != 0;
    if (read) {
        int64_t size = info.bmiHeader.biSizeImage ? info.bmiHeader.biSizeImage : Stride(width) * height;
        rows->assign(static_cast<size_t>(size), 0);
        read = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows->data(), &info, DIB_RGB_COLORS) == height;
    }
    if (previous) SelectPalette(screen, previous, TRUE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
    return read;
}

// The whole picture drawn by the host over a black bitmap of the screen's
// format, in a memory context compatible with the screen, and read back.
bool DrawOverBlack(const void *picture, int32_t width, int32_t height, std::vector<uint8_t> *rows) {
    auto draw = Service<void (*)(HDC, const void *, const Rect16 *, int32_t)>("drawPicturePrimitive");
    Rect16 drawing{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HBITMAP bitmap = BlankBitmap(width, height);
    bool read = false;
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (previous) {
            if (draw) draw(memory, picture, &drawing, 0);
            HBITMAP copy = CopyOfDrawing(memory, width, height);
            read = copy && ReadBitmap24(copy, width, height, rows);
            if (copy) DeleteObject(copy);
            SelectObject(memory, previous);
        }
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return read;
}

uint8_t At(const Planes &p, int k, int32_t x, int32_t y) {
    return p.plane[k][static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// The picture the host builds of a routine's pixels: none past its largest
// side, nor when the 24-bit DIB would pass kLargestSize.
Picture Built(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    if (width > kLargestPictureSide || height > kLargestPictureSide) return {};
    if (40 + Stride(width) * height > kLargestSize) return {};
    return {true, width, height, std::move(pixels)};
}

// Where a line samples: sample i at (i × stepX + x, i × stepY + y).
struct Line {
    bool planned = false;
    double x = 0, y = 0, stepX = 0, stepY = 0;
    int32_t count = 0;
};

Line PlanLine(const Planes &p, Point pt1, Point pt2, double scale) {
    double right = p.width - 1.0, bottom = p.height - 1.0;
    double x1 = pt1.h, y1 = pt1.v, x2 = pt2.h, y2 = pt2.v;
    if (x1 < 0 || x1 > right || y1 < 0 || y1 > bottom || x2 < 0 || x2 > right || y2 < 0 || y2 > bottom) return {};
    if (scale < 0 || scale == 0) return {};
    double dx = x2 - x1, dy = y2 - y1;
    double length = std::sqrt(dy * dy + dx * dx);
    double n = scale * length;
    // More samples than a 32-bit count holds, an infinite Scale among them.
    if (n > 2147483647.0) return {};
    Line line;
    line.planned = true;
    line.x = x1;
    line.y = y1;
    line.stepX = dx / n;
    line.stepY = dy / n;
    line.count = n > 0 ? static_cast<int32_t>(std::ceil(n)) : 0;  // the integers i >= 0 below n; 0 for a NaN
    return line;
}

// Sample 0 is Pt1 itself, even where a step overflowed to infinity.
void Position(const Line &line, int32_t i, double *x, double *y) {
    if (i == 0) {
        *x = line.x;
        *y = line.y;
        return;
    }
    *x = i * line.stepX + line.x;
    *y = i * line.stepY + line.y;
}

// The columns (or rows) from `start` by repeated additions of `step` while
// below start + extent; −1 past a 32-bit count or when a step no longer
// advances.
int64_t Count(double start, double extent, double step) {
    int64_t n = 0;
    for (double x = start; start + extent > x;) {
        double next = x + step;
        if (++n > 2147483647 || next == x) return -1;
        x = next;
    }
    return n;
}

}  // namespace

bool ConvertPlane(const void *picture, int plane, Planes *out) {
    if (!picture) return false;
    auto lock = Service<int32_t (*)(const void *, Description *)>("lockPictureDescription");
    auto unlock = Service<void (*)(const void *)>("unlockPictureDescription");
    Description d{};
    if (lock) lock(picture, &d);
    out->width = d.width;
    out->height = d.height;
    std::vector<uint8_t> rows;
    bool drawn = d.width > 0 && d.height > 0 && d.width <= kLargestPictureSide && d.height <= kLargestPictureSide &&
                 DrawOverBlack(picture, d.width, d.height, &rows);
    if (unlock) unlock(picture);
    if (!drawn) return false;

    // Rows bottom-up, blue, green, red: plane 0 is a pixel's third byte.
    size_t w = static_cast<size_t>(d.width), h = static_cast<size_t>(d.height);
    size_t stride = static_cast<size_t>(Stride(d.width));
    std::vector<uint8_t> &bytes = out->plane[plane];
    bytes.assign(w * h, 0);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) bytes[y * w + x] = rows[(h - 1 - y) * stride + 3 * x + static_cast<size_t>(2 - plane)];
    return true;
}

Planes Convert(const void *picture) {
    Planes p;
    p.given = picture != nullptr;
    p.drawn = p.given;
    for (int k = 0; k < 3; ++k) p.drawn = ConvertPlane(picture, k, &p) && p.drawn;
    if (!p.drawn)
        for (std::vector<uint8_t> &plane : p.plane) plane.clear();
    return p;
}

int BilinearSample(const std::vector<uint8_t> &plane, int32_t w, int32_t h, double x, double y) {
    // Never for a position the routines pass: nothing is read.
    if (!(x > -1.0 && x < w) || !(y > -1.0 && y < h)) return 0;
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    double fx = x - ix, fy = y - iy;
    double wx = 1.0 - fx, wy = 1.0 - fy;
    // Column w and row h lie outside: not read, 0.
    auto pixel = [&](int32_t i, int32_t j) -> double {
        return i < w && j < h ? plane[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] : 0.0;
    };
    double a = pixel(ix, iy), b = pixel(ix + 1, iy), c = pixel(ix, iy + 1), d = pixel(ix + 1, iy + 1);
    double s = (b * fx) * wy;
    s = s + (a * wx) * wy;
    s = s + (c * wx) * fy;
    s = s + (d * fx) * fy;
    return static_cast<int>(s);
}

uint32_t GetPixel(const Planes &p, double x, double y) {
    if (x < 0 || x > p.width - 1.0 || y < 0 || y > p.height - 1.0) return 0;
    if (x != x || y != y) return 0;  // passes the tests above; nothing is read
    if (!p.drawn) return 0;
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    double fx = x - ix, fy = y - iy;
    uint32_t colour = 0;
    for (int k = 0; k < 3; ++k) {
        int value = fx == 0 && fy == 0 ? At(p, k, ix, iy) : BilinearSample(p.plane[k], p.width, p.height, x, y);
        colour = colour << 8 | static_cast<uint32_t>(value);
    }
    return colour;
}

Block GetLineMemoryBlock(const Planes &p, int32_t plane, Point pt1, Point pt2, double scale) {
    if (!p.given) return {};
    Line line = PlanLine(p, pt1, pt2, scale);
    if (!line.planned) return {};
    if (plane < 0 || plane > 2) return {};
    if (line.count == 0) return {true, {}};  // nothing to read
    if (!p.drawn) return {};
    Block block{true, {}};
    for (int32_t i = 0; i < line.count; ++i) {
        double x, y;
        Position(line, i, &x, &y);
        block.bytes.push_back(static_cast<uint8_t>(BilinearSample(p.plane[plane], p.width, p.height, x, y)));
    }
    return block;
}

Picture GetLinePicture(const Planes &p, Point pt1, Point pt2, double scale) {
    if (!p.given) return {};
    Line line = PlanLine(p, pt1, pt2, scale);
    if (!line.planned || line.count == 0 || !p.drawn) return {};
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < line.count; ++i) {
        double x, y;
        Position(line, i, &x, &y);
        uint32_t colour = 0;
        for (int k = 0; k < 3; ++k)
            colour = colour << 8 | static_cast<uint32_t>(BilinearSample(p.plane[k], p.width, p.height, x, y));
        pixels.push_back(colour);
    }
    return Built(line.count, 1, std::move(pixels));
}

Picture GetPicture(const Planes &p, Point leftTop, Point widthHeight, double scale) {
    if (!p.given) return {};
    double right = p.width - 1.0, bottom = p.height - 1.0;
    double L = leftTop.h, T = leftTop.v, W = widthHeight.h, H = widthHeight.v;
    if (L < 0 || L > right || T < 0 || T > bottom || W < 0 || L + W > right || H < 0 || T + H > bottom) return {};
    if (scale < 0 || scale == 0) return {};
    // Counts estimated past 2^30 are refused before counting, so that no count runs long.
    double columns = W * scale, rows = H * scale;
    if (columns > 1073741824.0 || rows > 1073741824.0 || (columns + 1) * (rows + 1) > 1073741824.0) return {};
    double step = 1.0 / scale;
    int64_t ow = Count(L, W, step), oh = Count(T, H, step);
    if (ow < 0 || oh < 0 || ow * oh > 2147483647) return {};
    if (ow == 0 || oh == 0 || !p.drawn) return {};

    // Every row regenerates its columns from L by the same additions.
    std::vector<uint32_t> pixels;
    for (double y = T; T + H > y; y = y + step)
        for (double x = L; L + W > x; x = x + step) {
            uint32_t colour = 0;
            for (int k = 0; k < 3; ++k)
                colour = colour << 8 | static_cast<uint32_t>(BilinearSample(p.plane[k], p.width, p.height, x, y));
            pixels.push_back(colour);
        }
    return Built(static_cast<int32_t>(ow), static_cast<int32_t>(oh), std::move(pixels));
}

Block GetPlaneMemoryBlock(const Planes &p, int32_t plane) {
    if (plane < 0 || plane > 2 || !p.drawn) return {};
    // The block is as long as the picture's 24-bit rows; behind the plane it
    // holds what the host's new blocks hold, zeros.
    int64_t size = Stride(p.width) * p.height;
    if (size > kLargestSize) return {};
    Block block{true, p.plane[plane]};
    block.bytes.resize(static_cast<size_t>(size), 0);
    return block;
}

Picture GetPlanePicture(const Planes &p, int32_t plane, bool bw) {
    if (plane < 0 || plane > 2 || !p.drawn) return {};
    std::vector<uint32_t> pixels;
    for (uint8_t v : p.plane[plane]) pixels.push_back(bw ? Rgb(v, v, v) : static_cast<uint32_t>(v) << (16 - 8 * plane));
    return Built(p.width, p.height, std::move(pixels));
}

Picture ChangeRGBtoBGR(const Planes &p) { return ChangeRGBOrder(p, 2, 1, 0); }

Picture ChangeRGBOrder(const Planes &p, int32_t r, int32_t g, int32_t b) {
    if (!p.given) return {};
    if (r < 0 || r > 3 || g < 0 || g > 3 || b < 0 || b > 3) return {};
    if (!p.drawn) return {};
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < p.plane[0].size(); ++i) {
        // All of a pixel's values are read before any is written.
        const uint32_t t[4] = {p.plane[0][i], p.plane[1][i], p.plane[2][i], 0};
        pixels.push_back(Rgb(t[r], t[g], t[b]));
    }
    return Built(p.width, p.height, std::move(pixels));
}

Picture MergePlaneMemoryBlock(int32_t w, int32_t h, const Block *r, const Block *g, const Block *b) {
    if (w <= 0 || h <= 0) return {};
    int64_t n = static_cast<int64_t>(w) * h;
    const Block *blocks[3] = {r, g, b};
    for (const Block *block : blocks)
        if (block && static_cast<int64_t>(block->bytes.size()) < n) return {};
    if (40 + Stride(w) * h > kLargestSize) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(n), 0);
    for (int k = 0; k < 3; ++k)
        if (blocks[k])
            for (int64_t j = 0; j < n; ++j)
                pixels[static_cast<size_t>(j)] |= static_cast<uint32_t>(blocks[k]->bytes[static_cast<size_t>(j)]) << (16 - 8 * k);
    return Built(w, h, std::move(pixels));
}

Picture MergePlanePicture(const Planes &r, const Planes &g, const Planes &b) {
    const Planes *pictures[3] = {&r, &g, &b};
    const Planes *first = r.given ? &r : g.given ? &g : b.given ? &b : nullptr;
    if (!first || first->width <= 0 || first->height <= 0) return {};
    // Plane k of each picture given, as the plane's own block; one that
    // cannot be had gives 0 in its channel.
    Block blocks[3];
    for (int k = 0; k < 3; ++k)
        if (pictures[k]->given) blocks[k] = GetPlaneMemoryBlock(*pictures[k], k);
    return MergePlaneMemoryBlock(first->width, first->height, blocks[0].made ? &blocks[0] : nullptr,
                                 blocks[1].made ? &blocks[1] : nullptr, blocks[2].made ? &blocks[2] : nullptr);
}

Block GetIntensityDistribution(const Planes &p, int32_t plane, const Planes &area) {
    if (plane < 0 || plane > 2) return {};
    if (!p.given || !area.given) return {};
    if (area.width != p.width || area.height != p.height) return {};
    if (!p.drawn || !area.drawn) return {};
    uint32_t counters[256] = {};
    for (int32_t j = 0; j < p.height; ++j)
        for (int32_t i = 0; i < p.width; ++i)
            if (At(area, plane, i, j) == 0) ++counters[At(p, plane, i, j)];
    Block block{true, {}};
    for (uint32_t c : counters)
        for (int byte = 0; byte < 4; ++byte) block.bytes.push_back(static_cast<uint8_t>(c >> (8 * byte)));
    return block;
}

Picture BlendPictures(const Planes &receiver, const Planes &source, const Planes &mask, double opacity) {
    if (!receiver.given || !source.given) return {};
    // Outside 0.0 to 1.0 on either side, or not a number: 1.0.
    if (!(opacity >= 0.0 && opacity <= 1.0)) opacity = 1.0;
    if (source.width != receiver.width || source.height != receiver.height) return {};
    if (mask.given && (mask.width != receiver.width || mask.height != receiver.height)) return {};
    if (!receiver.drawn || !source.drawn || (mask.given && !mask.drawn)) return {};
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < receiver.plane[0].size(); ++i) {
        uint32_t colour = 0;
        for (int k = 0; k < 3; ++k) {
            double d = receiver.plane[k][i], s = source.plane[k][i];
            double w = opacity;
            if (mask.given) w = (255 - mask.plane[k][i]) * opacity * kOneOver255;
            double v = (s - d) * w + d;
            if (v > 255.0) v = 255.0;
            else if (v < 0.0) v = 0.0;
            colour = colour << 8 | static_cast<uint32_t>(v);  // truncated toward zero
        }
        pixels.push_back(colour);
    }
    return Built(receiver.width, receiver.height, std::move(pixels));
}

}  // namespace oracle
