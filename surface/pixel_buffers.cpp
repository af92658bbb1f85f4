#include "surface/pixel_buffers.h"

#include "host/services.h"
#include "surface/dib_util.h"

namespace surface {

namespace {

// Draws the picture over a black bitmap of the screen's format in a memory
// context and reads it back. Releases the bitmap, the memory context and the
// screen's context, in that order, whatever was obtained.
HGLOBAL DrawAndReadBack(REALpicture picture, int32_t bitCount, int32_t width, int32_t height) {
    Rect16 drawing{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    RECT rect{0, 0, width, height};

    HDC screen = GetDC(nullptr);
    HDC memory = screen ? CreateCompatibleDC(screen) : nullptr;
    HGLOBAL blank = NewDIB(width, height, bitCount);
    HBITMAP bitmap = BitmapFromDIB(blank, nullptr);
    if (blank) GlobalFree(blank);

    HGLOBAL dib = nullptr;
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (previous) {
            host::drawPicturePrimitive(memory, picture, &drawing, 0);
            dib = DIBFromDCRect(memory, rect, nullptr);
            SelectObject(memory, previous);
        }
    }

    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (screen) ReleaseDC(nullptr, screen);
    return dib;
}

}  // namespace

HGLOBAL PictureToDIB(REALpicture picture, int32_t bitCount, PictureDescription *description) {
    if (!picture) return nullptr;
    PictureDescription local;
    if (!description) description = &local;
    *description = PictureDescription{};  // a host without the service leaves 0 × 0
    host::lockPictureDescription(picture, description);
    int32_t width = description->width, height = description->height;
    HGLOBAL dib = nullptr;
    if (width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide)
        dib = DrawAndReadBack(picture, bitCount, width, height);
    host::unlockPictureDescription(picture);
    return dib;
}

REALmemoryBlock PlaneFromDIB(HGLOBAL dib, int32_t width, int32_t height, int32_t plane) {
    if (!dib || plane < 0 || plane > 2 || width <= 0 || height <= 0) return nullptr;
    int64_t stride = DIBStride(width, 24), size = DIBImageSize(width, height, 24);
    if (size > kLargestSize) return nullptr;
    REALmemoryBlock block = host::newMemoryBlock(static_cast<int32_t>(size));
    if (!block) return nullptr;
    BYTE *out = static_cast<BYTE *>(host::memoryBlockGetPtr(block));
    const BYTE *pixels = out ? LockDIB24Bits(dib, width, height) : nullptr;
    if (!pixels) {
        host::REALUnlockObject(block);
        return nullptr;
    }
    size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height), s = static_cast<size_t>(stride);
    size_t channel = static_cast<size_t>(2 - plane);  // stored blue, green, red
    for (size_t y = 0; y < h; ++y) {
        const BYTE *row = pixels + (h - 1 - y) * s;
        for (size_t x = 0; x < w; ++x) out[y * w + x] = row[3 * x + channel];
    }
    UnlockDIB(dib);
    return block;
}

REALmemoryBlock PlaneFromPicture(REALpicture picture, int32_t plane) {
    if (plane < 0 || plane > 2) return nullptr;
    PictureDescription description;
    HGLOBAL dib = PictureToDIB(picture, 24, &description);
    if (!dib) return nullptr;
    REALmemoryBlock block = PlaneFromDIB(dib, description.width, description.height, plane);
    GlobalFree(dib);
    return block;
}

HGLOBAL DIBFromPlanes(const BYTE *red, const BYTE *green, const BYTE *blue, int32_t width, int32_t height) {
    HGLOBAL dib = NewDIB(width, height, 24);
    if (!dib) return nullptr;
    BYTE *pixels = LockDIBBits(dib);
    if (!pixels) {
        GlobalFree(dib);
        return nullptr;
    }
    size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    size_t s = static_cast<size_t>(DIBStride(width, 24));
    for (size_t y = 0; y < h; ++y) {
        BYTE *row = pixels + (h - 1 - y) * s;
        for (size_t x = 0; x < w; ++x) {
            size_t k = y * w + x;
            row[3 * x] = blue ? blue[k] : 0;
            row[3 * x + 1] = green ? green[k] : 0;
            row[3 * x + 2] = red ? red[k] : 0;
        }
    }
    UnlockDIB(dib);
    return dib;
}

REALpicture PictureFromDIB(HGLOBAL dib) {
    if (!dib) return nullptr;
    return host::REALBuildPictureFromDIB(dib, 1);
}

}  // namespace surface
