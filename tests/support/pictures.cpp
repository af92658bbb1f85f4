#include "tests/support/pictures.h"

#include <cstring>
#include <sstream>

#include "tests/support/strides.h"

namespace kt {

namespace {

BITMAPINFOHEADER Header24(int32_t width, int32_t height) { return InfoHeader(width, height, 24); }

// A 24-bit DIB stores blue, green, red, so the bytes 10 20 30 (hex) read as 0x302010.
uint32_t PixelAt(const uint8_t *p) { return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]; }

}  // namespace

BITMAPINFOHEADER InfoHeader(LONG width, LONG height, WORD bitCount) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = BI_RGB;
    return h;
}

void CountPlatformObjects() {
#ifdef _WIN32
    CountHookedObjects();
#else
    rbhost::CountPlatformObjects();
#endif
}

std::vector<uint32_t> Fill(int32_t width, int32_t height, uint32_t colour) {
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

Owned MakePicture(int32_t width, int32_t height, const std::vector<uint32_t> &pixels) {
    return Owned(rbhost::NewPicture(width, height, pixels));
}

std::vector<uint32_t> PicturePixels(const void *picture) { return rbhost::PicturePixels(picture); }

HGLOBAL MakeDIB24(int32_t width, int32_t height, const std::vector<uint32_t> &pixels, uint32_t extraColours) {
    size_t stride = static_cast<size_t>(Stride(width)), offset = sizeof(BITMAPINFOHEADER) + 4 * static_cast<size_t>(extraColours);
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, offset + stride * static_cast<size_t>(height));
    uint8_t *p = static_cast<uint8_t *>(GlobalLock(dib));
    BITMAPINFOHEADER h = Header24(width, height);
    h.biClrUsed = extraColours;
    std::memcpy(p, &h, sizeof h);
    std::memset(p + sizeof h, 0x77, offset - sizeof h);  // a table that must be skipped
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            uint8_t *q = p + offset + static_cast<size_t>(height - 1 - y) * stride + 3 * static_cast<size_t>(x);
            q[0] = static_cast<uint8_t>(c);
            q[1] = static_cast<uint8_t>(c >> 8);
            q[2] = static_cast<uint8_t>(c >> 16);
        }
    GlobalUnlock(dib);
    return dib;
}

// Returns a copy, so the block is unlocked again on leaving. A block that cannot be locked or is
// shorter than a header gives all zeros, which DIBPixels then turns down by its bit count.
BITMAPINFOHEADER DIBHeader(HGLOBAL dib) {
    BITMAPINFOHEADER h{};
    const void *p = GlobalLock(dib);
    if (!p) return h;
    if (GlobalSize(dib) >= sizeof h) std::memcpy(&h, p, sizeof h);
    GlobalUnlock(dib);
    return h;
}

std::vector<uint8_t> DIBRows(HGLOBAL dib) {
    BITMAPINFOHEADER h = DIBHeader(dib);
    size_t offset = h.biSize + 4 * static_cast<size_t>(h.biClrUsed);
    size_t size = GlobalSize(dib);
    const uint8_t *p = static_cast<const uint8_t *>(GlobalLock(dib));
    if (!p) return {};
    std::vector<uint8_t> rows;
    // The end is GlobalSize, which may be rounded up past what was asked for, so bytes can follow
    // the last row.
    if (offset < size) rows.assign(p + offset, p + size);
    GlobalUnlock(dib);
    return rows;
}

std::vector<uint32_t> DIBPixels(HGLOBAL dib) {
    BITMAPINFOHEADER h = DIBHeader(dib);
    if (h.biBitCount != 24 || h.biWidth <= 0 || h.biHeight <= 0) return {};
    std::vector<uint8_t> rows = DIBRows(dib);
    size_t stride = static_cast<size_t>(Stride(h.biWidth));
    if (rows.size() < stride * static_cast<size_t>(h.biHeight)) return {};
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < h.biHeight; ++y)
        for (int32_t x = 0; x < h.biWidth; ++x)
            pixels.push_back(PixelAt(&rows[static_cast<size_t>(h.biHeight - 1 - y) * stride + 3 * static_cast<size_t>(x)]));
    return pixels;
}

std::vector<uint32_t> BitmapPixels(HBITMAP bitmap) {
    BITMAP bm{};
    if (!GetObject(bitmap, sizeof bm, &bm)) return {};
    BITMAPINFOHEADER h = Header24(bm.bmWidth, -bm.bmHeight);  // top-down
    std::vector<uint8_t> rows(static_cast<size_t>(Stride(bm.bmWidth)) * static_cast<size_t>(bm.bmHeight));
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), rows.data(),
                          reinterpret_cast<BITMAPINFO *>(&h), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (lines != bm.bmHeight) return {};
    std::vector<uint32_t> pixels;
    for (LONG y = 0; y < bm.bmHeight; ++y)
        for (LONG x = 0; x < bm.bmWidth; ++x)
            pixels.push_back(PixelAt(&rows[static_cast<size_t>(y) * static_cast<size_t>(Stride(bm.bmWidth)) + 3 * static_cast<size_t>(x)]));
    return pixels;
}

HBITMAP MakeBitmap(int32_t width, int32_t height, const std::vector<uint32_t> &pixels) {
    BITMAPINFOHEADER h = Header24(width, -height);  // top-down
    size_t stride = static_cast<size_t>(Stride(width));
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            uint8_t *q = &rows[static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x)];
            q[0] = static_cast<uint8_t>(c);
            q[1] = static_cast<uint8_t>(c >> 8);
            q[2] = static_cast<uint8_t>(c >> 16);
        }
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap =
        CreateDIBitmap(screen, &h, CBM_INIT, rows.data(), reinterpret_cast<BITMAPINFO *>(&h), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Hex without leading zeros: 0xFF0000 and 0x0000FF give "ff0000 ff".
std::string PixelText(const std::vector<uint32_t> &pixels) {
    std::ostringstream out;
    out << std::hex;
    for (size_t i = 0; i < pixels.size(); ++i) out << (i ? " " : "") << pixels[i];
    return out.str();
}

FailurePoint Win32Point(const std::string &function) {
    // Both lambdas capture the name by value, since they outlive this call and a captured
    // reference would dangle.
    return {function, [function] { return KaprelMemoryGdiCalls(function.c_str()); },
            [function](int n) { KaprelFailMemoryGdiCall(function.c_str(), n); }};
}

namespace {

// SelectObject is left out: a failure to select the previous bitmap back
// cannot be recovered from, and never happens; its first use is swept on its own.
const bool kWin32PointsAdded = [] {
    // Runs while the constant is initialised, ahead of any test; the constant's value itself
    // carries nothing.
    for (const char *f : {"GlobalAlloc", "GlobalReAlloc", "GlobalLock", "GetDC", "CreateCompatibleDC",
                          "CreateCompatibleBitmap", "CreateDIBitmap", "CreateDIBSection", "BitBlt", "PatBlt", "GdiFlush", "GetDIBits"})
        AddFailurePoint(Win32Point(f));
    return true;
}();

}  // namespace

}  // namespace kt
