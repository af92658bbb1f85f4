/*
 * Copies colour planes out of pictures and DIBs into MemoryBlocks, and joins three planes into a
 * 24-bit DIB from which a picture can be made. Planes travel as PlaneViews: PlaneFromDIB and
 * PlaneFromPicture take one from rows read back and pass it to PlaneBlock, while DIBFromPlanes
 * wraps plain buffers for DIBFromViews. Both ends copy row by row through CopySpaced. Nothing is
 * kept between calls, and a new block or DIB belongs to the caller.
 */
#include "surface/pixel_buffers.h"

#include "host/services.h"
#include "surface/dib_util.h"
#include "surface/read_back.h"

namespace surface {

namespace {

// A row of a view, its bytes `inStep` apart, into bytes `outStep` apart: a
// plane buffer's row (1) or one channel of a DIB row (3). The steps views
// have are constants to the compiler, so that the loops are vector code.
template <size_t outStep, size_t inStep>
void CopySpaced(BYTE *__restrict out, const uint8_t *__restrict in, size_t n) {
    for (size_t x = 0; x < n; ++x) out[x * outStep] = in[x * inStep];
}

// Turns the run-time step into a template constant for 3 and 1; another step takes the plain loop,
// with the same result.
template <size_t outStep>
void CopySpaced(BYTE *out, const uint8_t *in, size_t n, size_t inStep) {
    if (inStep == 3) CopySpaced<outStep, 3>(out, in, n);
    else if (inStep == 1) CopySpaced<outStep, 1>(out, in, n);
    else
        for (size_t x = 0; x < n; ++x) out[x * outStep] = in[x * inStep];
}

}  // namespace

HGLOBAL PictureToDIB(REALpicture picture, int32_t bitCount, PictureDescription *description) {
    if (!picture) return nullptr;
    PictureDescription local;
    if (!description) description = &local;
    *description = PictureDescription{};  // a host without the service leaves 0 × 0
    host::lockPictureDescription(picture, description);
    PictureSize size{description->width, description->height};
    HGLOBAL dib = nullptr;
    // A size refused here still reaches the unlock below, and the caller's description stays
    // filled.
    if (size.width > 0 && size.height > 0 && size.width <= kLargestPictureSide && size.height <= kLargestPictureSide)
        dib = DrawCompatible(picture, size, WholeOf(size), bitCount);
    host::unlockPictureDescription(picture);
    return dib;
}

REALmemoryBlock PlaneBlock(const PlaneView &plane, int32_t width, int32_t height) {
    // The size counts three bytes a pixel with padded rows, though one byte a pixel is written: 5
    // × 2 pixels give a stride of 16 and a block of 32 bytes, of which the first 10 are filled.
    int64_t size = DIBImageSize(width, height, 24);
    if (!plane.first || size <= 0 || size > kLargestSize) return nullptr;
    REALmemoryBlock block = host::newMemoryBlock(static_cast<int32_t>(size));
    BYTE *out = block ? static_cast<BYTE *>(host::memoryBlockGetPtr(block)) : nullptr;
    if (!out) {
        if (block) host::REALUnlockObject(block);
        return nullptr;
    }
    size_t w = static_cast<size_t>(width);
    for (int32_t y = 0; y < height; ++y, out += w) CopySpaced<1>(out, PixelIn(plane, 0, y), w, plane.step);
    return block;
}

REALmemoryBlock PlaneFromDIB(HGLOBAL dib, int32_t width, int32_t height, int32_t plane) {
    if (!dib || plane < 0 || plane > 2 || width <= 0 || height <= 0) return nullptr;
    int64_t size = DIBImageSize(width, height, 24);
    if (size > kLargestSize) return nullptr;
    const BYTE *rows = LockDIB24Bits(dib, width, height);
    if (!rows) return nullptr;
    ReadBack rowsOfDIB{rows, static_cast<size_t>(DIBStride(width, 24)), {0, 0, width, height}, nullptr, nullptr};
    REALmemoryBlock block = PlaneBlock(PlaneOf(rowsOfDIB, plane), width, height);
    // The view points into the locked DIB, so PlaneBlock must have copied the pixels before the
    // lock ends.
    UnlockDIB(dib);
    return block;
}

REALmemoryBlock PlaneFromPicture(REALpicture picture, int32_t plane) {
    if (plane < 0 || plane > 2) return nullptr;
    ReadBack read;
    if (!ReadPicture(picture, nullptr, &read)) return nullptr;
    REALmemoryBlock block = PlaneBlock(PlaneOf(read, plane), read.box.width, read.box.height);
    ReleaseReadBack(&read);
    return block;
}

HGLOBAL DIBFromViews(const PlaneView planes[3], int32_t width, int32_t height) {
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
        // The DIB is stored bottom row first: with h = 3, row 0 of the views goes to the third row
        // in memory.
        BYTE *row = pixels + (h - 1 - y) * s;
        for (int32_t channel = 0; channel < 3; ++channel) {  // stored blue, green, red
            // Channel 0, blue, comes from planes[2], and channel 2, red, from planes[0].
            const PlaneView &plane = planes[2 - channel];
            if (plane.first)  // else the 0 that NewDIB left
                CopySpaced<3>(row + channel, PixelIn(plane, 0, static_cast<int32_t>(y)), w, plane.step);
        }
    }
    UnlockDIB(dib);
    return dib;
}

HGLOBAL DIBFromPlanes(const BYTE *red, const BYTE *green, const BYTE *blue, int32_t width, int32_t height) {
    const BYTE *buffers[3] = {red, green, blue};
    PlaneView planes[3] = {};
    // A null buffer leaves its view empty, and DIBFromViews then leaves that channel at 0.
    for (int k = 0; k < 3; ++k)
        if (buffers[k]) planes[k] = RasterView(buffers[k], width, height);
    return DIBFromViews(planes, width, height);
}

REALpicture PictureFromDIB(HGLOBAL dib) {
    if (!dib) return nullptr;
    return host::REALBuildPictureFromDIB(dib, 1);
}

}  // namespace surface
