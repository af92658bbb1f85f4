// The floors every method is held against, with plain Win32 calls on the
// same pictures, the drawing being the host's own:
//   F  one drawing of the picture into a 24-bit DIB section, and a copy of
//      its bits into a packed DIB in movable memory;
//   G  one drawing of the picture, at an offset, into a 2 × 2 DIB section;
//   H  the host's REALBuildPictureFromDIB of a 24-bit DIB of that size.
// Where the platform has no DIB sections (the project's Win32 before it has
// them), F and G draw into a screen-compatible bitmap and F reads it back
// with GetDIBits.
#include <cstring>

#include "bench/timing.h"
#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace timing {

namespace {

struct Rect16 {
    int16_t top, left, bottom, right;
};

using DrawFn = void (*)(HDC, void *, const Rect16 *, int32_t);
using BuildFn = void *(*)(HGLOBAL, int32_t);
using SectionFn = HBITMAP(WINAPI *)(HDC, const BITMAPINFO *, UINT, void **, HANDLE, DWORD);

SectionFn DIBSections() {
#ifdef _WIN32
    return &CreateDIBSection;
#else
    return reinterpret_cast<SectionFn>(dlsym(RTLD_DEFAULT, "CreateDIBSection"));
#endif
}

size_t Stride(int32_t width) { return ((static_cast<size_t>(width) * 24 + 31) / 32) * 4; }

BITMAPINFOHEADER Header(int32_t width, int32_t height) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    return h;
}

// A memory context drawing on a new width × height bitmap: a 24-bit DIB
// section where there are sections, else one compatible with the screen.
struct Surface {
    HDC screen = nullptr, dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void *bits = nullptr;  // a section's rows
};

Surface OpenSurface(int32_t width, int32_t height) {
    Surface s;
    s.screen = GetDC(nullptr);
    s.dc = CreateCompatibleDC(s.screen);
    BITMAPINFOHEADER header = Header(width, height);
    if (SectionFn section = DIBSections())
        s.bitmap = section(s.dc, reinterpret_cast<const BITMAPINFO *>(&header), DIB_RGB_COLORS, &s.bits, nullptr, 0);
    else
        s.bitmap = CreateCompatibleBitmap(s.screen, width, height);
    s.previous = SelectObject(s.dc, s.bitmap);
    return s;
}

void CloseSurface(Surface &s) {
    SelectObject(s.dc, s.previous);
    DeleteObject(s.bitmap);
    DeleteDC(s.dc);
    ReleaseDC(nullptr, s.screen);
}

void Draw(HDC dc, void *picture, int32_t left, int32_t top, int32_t side) {
    static DrawFn draw = reinterpret_cast<DrawFn>(rbhost::Resolve("drawPicturePrimitive"));
    Rect16 rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + side),
                static_cast<int16_t>(left + side)};
    draw(dc, picture, &rect, 0);
#ifdef _WIN32
    GdiFlush();  // a section's bits are read only after the drawing is done
#endif
}

// F: the drawing and the copy of its rows into a new packed DIB.
HGLOBAL DrawAndCopy(void *picture, int32_t side) {
    Surface s = OpenSurface(side, side);
    Draw(s.dc, picture, 0, 0, side);
    BITMAPINFOHEADER header = Header(side, side);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, sizeof header + Stride(side) * static_cast<size_t>(side));
    unsigned char *bytes = dib ? static_cast<unsigned char *>(GlobalLock(dib)) : nullptr;
    if (bytes) {
        std::memcpy(bytes, &header, sizeof header);
        if (s.bits)
            std::memcpy(bytes + sizeof header, s.bits, Stride(side) * static_cast<size_t>(side));
        else
            GetDIBits(s.dc, s.bitmap, 0, static_cast<UINT>(side), bytes + sizeof header,
                      reinterpret_cast<BITMAPINFO *>(bytes), DIB_RGB_COLORS);
        GlobalUnlock(dib);
    }
    CloseSurface(s);
    return dib;
}

void FreeDIB(void *dib) { GlobalFree(static_cast<HGLOBAL>(dib)); }
void ReleaseObject(void *object) { rbhost::Release(object); }

}  // namespace

std::vector<Row> FloorRows(const Subjects &subjects) {
    void *picture = subjects.picture;
    int32_t side = subjects.side;
    static HGLOBAL blank = nullptr;  // H's DIB, made before each timing and taken over by the host
    std::vector<Row> rows = {
        {"F: draw into a 24-bit DIB section, copy its bits",
         [=] { return static_cast<void *>(DrawAndCopy(picture, side)); },
         &FreeDIB,
         {},
         true},
        {"G: draw at an offset into a 2 × 2 DIB section",
         [=] {
             Surface s = OpenSurface(2, 2);
             Draw(s.dc, picture, -(side / 2), -(side / 2), side);
             CloseSurface(s);
             return static_cast<void *>(nullptr);
         },
         nullptr,
         {},
         false},
        {"H: REALBuildPictureFromDIB of a 24-bit DIB",
         [] {
             static BuildFn build = reinterpret_cast<BuildFn>(rbhost::Resolve("REALBuildPictureFromDIB"));
             void *built = blank ? build(blank, 1) : nullptr;
             if (!built) GlobalFree(blank);
             return built;
         },
         &ReleaseObject,
         [=] {
             BITMAPINFOHEADER header = Header(side, side);
             blank =
                 GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + Stride(side) * static_cast<size_t>(side));
             if (void *bytes = blank ? GlobalLock(blank) : nullptr) {
                 std::memcpy(bytes, &header, sizeof header);
                 GlobalUnlock(blank);
             }
         },
         true},
    };
    return rows;
}

// Whether F and G drew into DIB sections.
bool FloorsUseDIBSections() { return DIBSections() != nullptr; }

}  // namespace timing
