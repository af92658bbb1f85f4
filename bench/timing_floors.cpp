// The floors every method is held against, with plain Win32 calls on the
// same pictures, the drawing and the objects being the host's own:
//   D   the host draws the picture into one fresh whole-picture 24-bit DIB
//       section (made, filled black, drawn, flushed, deleted);
//   B1  the same pixels read in bands of kBandRows rows through one reused
//       w × kBandRows section, the host drawing the picture at each band's
//       offset, one plane of each band copied out into a w × h buffer;
//   B2  the same, each band's rows copied out into a w × h × 3 buffer;
//   A1  the host's newMemoryBlock of w × h bytes, and its release;
//   A1w the same block with each of its bytes written once: what a method
//       that fills one adds where the host's blocks come untouched (the
//       stand-in's calloc leaves fresh pages to the first write);
//   A2  a fresh 24-bit DIB: movable zeroed memory of its size, one write of
//       its bits, freed;
//   H   the host's REALBuildPictureFromDIB of a 24-bit DIB of that size.
// B1 and B2 copy into buffers made before the timing and already written,
// so that they count the reading alone; fresh memory is what A1 and A2 count.
// A row that gives nil had a step fail.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"
#include "tests/support/strides.h"

namespace timing {

namespace {

constexpr int32_t kBandRows = 64;
constexpr size_t kPlane = 1;  // the byte of each pixel B1 copies out

struct Rect16 {
    int16_t top, left, bottom, right;
};

using DrawFn = void (*)(HDC, void *, const Rect16 *, int32_t);
using BuildFn = void *(*)(HGLOBAL, int32_t);
using NewBlockFn = void *(*)(int32_t);
using UnlockFn = void (*)(void *);
using BytesFn = void *(*)(void *);

size_t Stride(int32_t width) { return static_cast<size_t>(kt::Stride(width)); }

BITMAPINFOHEADER Header(int32_t width, int32_t height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;  // bottom-up
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    return h;
}

// A memory context drawing on a new width × height 24-bit DIB section.
struct Section {
    HDC screen = nullptr, dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    const unsigned char *bits = nullptr;
    int32_t width = 0, height = 0;
};

// Closes whatever OpenSection made.
void CloseSection(Section &s) {
    if (s.previous) SelectObject(s.dc, s.previous);
    if (s.bitmap) DeleteObject(s.bitmap);
    if (s.dc) DeleteDC(s.dc);
    if (s.screen) ReleaseDC(nullptr, s.screen);
    s = Section{};
}

bool OpenSection(Section &s, int32_t width, int32_t height) {
    s = Section{};
    s.width = width;
    s.height = height;
    s.screen = GetDC(nullptr);
    s.dc = s.screen ? CreateCompatibleDC(s.screen) : nullptr;
    if (!s.dc) return false;
    BITMAPINFOHEADER header = Header(width, height);
    void *bits = nullptr;
    s.bitmap = CreateDIBSection(s.dc, reinterpret_cast<const BITMAPINFO *>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    s.bits = static_cast<const unsigned char *>(bits);
    s.previous = s.bitmap && s.bits ? SelectObject(s.dc, s.bitmap) : nullptr;
    return s.previous != nullptr;
}

// Row y of the section, counted from its top.
const unsigned char *SectionRow(const Section &s, int32_t y) {
    return s.bits + static_cast<size_t>(s.height - 1 - y) * Stride(s.width);
}

// Fills the section black, then has the host draw the side × side picture
// with its top-left corner at (0, -top); true once the drawing is done.
bool DrawAt(const Section &s, void *picture, int32_t side, int32_t top) {
    static DrawFn draw = reinterpret_cast<DrawFn>(rbhost::Resolve("drawPicturePrimitive"));
    if (!PatBlt(s.dc, 0, 0, s.width, s.height, BLACKNESS)) return false;
    Rect16 rect{static_cast<int16_t>(-top), 0, static_cast<int16_t>(side - top), static_cast<int16_t>(side)};
    draw(s.dc, picture, &rect, 0);
    return GdiFlush() != FALSE;
}

// What a floor that makes nothing gives when every step of it succeeded.
void *Done(bool succeeded) {
    static int done;
    return succeeded ? &done : nullptr;
}

// D: the whole picture drawn once into its own section.
bool DrawWhole(void *picture, int32_t side) {
    Section s;
    bool drawn = OpenSection(s, side, side) && DrawAt(s, picture, side, 0);
    CloseSection(s);
    return drawn;
}

// B1 and B2: the picture drawn band by band into one section, `copy`
// handed each band's rows in the picture: copy(row, y).
template <typename Copy>
bool ReadInBands(void *picture, int32_t side, Copy copy) {
    Section s;
    bool read = OpenSection(s, side, kBandRows);
    for (int32_t top = 0; read && top < side; top += kBandRows) {
        read = DrawAt(s, picture, side, top);
        for (int32_t y = 0; read && y < std::min(kBandRows, side - top); ++y) copy(SectionRow(s, y), top + y);
    }
    CloseSection(s);
    return read;
}

// A1: the block a method would fill, made and released by the host.
bool NewBlock(int32_t side) {
    static NewBlockFn make = reinterpret_cast<NewBlockFn>(rbhost::Resolve("newMemoryBlock"));
    static UnlockFn release = reinterpret_cast<UnlockFn>(rbhost::Resolve("REALUnlockObject"));
    void *block = make(side * side);
    if (block) release(block);
    return block != nullptr;
}

// A1w: the block made, each byte written once, released.
bool NewWrittenBlock(int32_t side) {
    static NewBlockFn make = reinterpret_cast<NewBlockFn>(rbhost::Resolve("newMemoryBlock"));
    static BytesFn bytesOf = reinterpret_cast<BytesFn>(rbhost::Resolve("memoryBlockGetPtr"));
    static UnlockFn release = reinterpret_cast<UnlockFn>(rbhost::Resolve("REALUnlockObject"));
    void *block = make(side * side);
    void *bytes = block ? bytesOf(block) : nullptr;
    if (bytes) std::memset(bytes, 0x80, static_cast<size_t>(side) * static_cast<size_t>(side));
    if (block) release(block);
    return bytes != nullptr;
}

// A2: the packed DIB a method would fill, its header and bits written once.
bool NewDIB(int32_t side) {
    BITMAPINFOHEADER header = Header(side, side);
    size_t bits = Stride(side) * static_cast<size_t>(side);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + bits);
    unsigned char *bytes = dib ? static_cast<unsigned char *>(GlobalLock(dib)) : nullptr;
    if (bytes) {
        std::memcpy(bytes, &header, sizeof header);
        std::memset(bytes + sizeof header, 0x80, bits);
        GlobalUnlock(dib);
    }
    if (dib) GlobalFree(dib);
    return bytes != nullptr;
}

// B1's work on a row: the plane's byte of each of its `width` pixels.
void CopyPlane(unsigned char *__restrict out, const unsigned char *__restrict row, size_t width) {
    for (size_t x = 0; x < width; ++x) out[x] = row[3 * x + kPlane];
}

// A buffer of `bytes` bytes, written once so that its pages are in use.
std::shared_ptr<std::vector<unsigned char>> Buffer(size_t bytes) {
    return std::make_shared<std::vector<unsigned char>>(bytes, 0x80);
}

void ReleaseObject(void *object) { rbhost::Release(object); }

Row Floor(const std::string &name, double Floors::*floor, std::function<void *()> call) {
    Row row;
    row.name = name;
    row.call = std::move(call);
    row.floor = floor;
    return row;
}

}  // namespace

std::vector<Row> FloorRows(const Subjects &subjects) {
    void *picture = subjects.picture;
    int32_t side = subjects.side;
    size_t width = static_cast<size_t>(side), pixels = width * width;
    static HGLOBAL blank = nullptr;  // H's DIB, made before each timing and taken over by the host
    std::vector<Row> rows;
    rows.push_back(Floor("D: draw into a fresh whole-picture 24-bit DIB section", &Floors::D,
                         [=] { return Done(DrawWhole(picture, side)); }));

    std::shared_ptr<std::vector<unsigned char>> plane = Buffer(pixels);
    std::string bands = "draw in bands of " + std::to_string(kBandRows) + " rows";
    rows.push_back(Floor("B1: " + bands + ", copy one plane out", &Floors::B1, [=] {
        unsigned char *to = plane->data();
        return Done(ReadInBands(picture, side, [=](const unsigned char *row, int32_t y) {
            CopyPlane(to + static_cast<size_t>(y) * width, row, width);
        }));
    }));

    std::shared_ptr<std::vector<unsigned char>> copy = Buffer(3 * pixels);
    rows.push_back(Floor("B2: " + bands + ", copy the rows out", &Floors::B2, [=] {
        unsigned char *to = copy->data();
        return Done(ReadInBands(picture, side, [=](const unsigned char *row, int32_t y) {
            std::memcpy(to + static_cast<size_t>(y) * 3 * width, row, 3 * width);
        }));
    }));

    rows.push_back(Floor("A1: newMemoryBlock of w × h bytes, released", &Floors::A1,
                         [=] { return Done(NewBlock(side)); }));
    rows.push_back(Floor("A1w: newMemoryBlock of w × h bytes, each written once, released", &Floors::A1w,
                         [=] { return Done(NewWrittenBlock(side)); }));
    rows.push_back(Floor("A2: a fresh 24-bit DIB, zeroed, written once, freed", &Floors::A2,
                         [=] { return Done(NewDIB(side)); }));

    Row build = Floor("H: REALBuildPictureFromDIB of a 24-bit DIB", &Floors::H, [] {
        static BuildFn build = reinterpret_cast<BuildFn>(rbhost::Resolve("REALBuildPictureFromDIB"));
        void *built = blank ? build(blank, 1) : nullptr;
        if (!built) GlobalFree(blank);
        return built;
    });
    build.release = &ReleaseObject;
    build.setUp = [=] {
        BITMAPINFOHEADER header = Header(side, side);
        blank = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + Stride(side) * width);
        if (void *bytes = blank ? GlobalLock(blank) : nullptr) {
            std::memcpy(bytes, &header, sizeof header);
            GlobalUnlock(blank);
        }
    };
    rows.push_back(std::move(build));
    for (Row &row : BlendRowFloors(subjects)) rows.push_back(std::move(row));
    return rows;
}

}  // namespace timing
