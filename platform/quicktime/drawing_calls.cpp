// OffsetRect and the pictures of frames, which GetDIBFromPICT turns into
// packed 24-bit DIBs in movable global memory.
#include <cstring>

#include "platform/quicktime/dispatch.h"
#include "platform/win32/win32.h"

namespace qtmodel {

namespace {

// Moves rectangles and makes bitmaps from pictures, whose pixels are computed from a tag and a
// position instead of being stored. GetDIBFromPICT checks the handle and has PackedDIB fill global
// memory with PixelOf's values. The resulting handle passes to the caller and is independent of
// the picture, which KillPicture disposes of separately.
intptr_t OffsetRect(Call &c) {
    QTRect *r = c.pointer<QTRect>(0);
    int16_t dh = c.i16(1), dv = c.i16(2);
    if (!r) return c.fail();
    r->left = static_cast<int16_t>(r->left + dh);
    r->right = static_cast<int16_t>(r->right + dh);
    r->top = static_cast<int16_t>(r->top + dv);
    r->bottom = static_cast<int16_t>(r->bottom + dv);
    return 0;
}

// The picture's pixel at column x of row y from the top, 0x00RRGGBB.
uint32_t PixelOf(const Picture &p, int32_t x, int32_t y) {
    // A negative tag gives black. Otherwise tag 3 at x 5, y 7 gives 0x030507, and each part
    // repeats after 256.
    if (p.tag < 0) return 0;
    return (uint32_t(p.tag & 0xFF) << 16) | (uint32_t(x & 0xFF) << 8) | uint32_t(y & 0xFF);
}

// Header of 40 bytes, no colour table, rows bottom-up, blue green red.
HGLOBAL PackedDIB(const Picture &p) {
    // Rows are padded to 4 bytes: width 3 is 72 bits, so 12 bytes.
    const uint64_t stride = (uint64_t(p.width) * 24 + 31) / 32 * 4;
    const uint64_t size = sizeof(BITMAPINFOHEADER) + stride * uint64_t(p.height);
    // Checked in 64 bits, before the cast to SIZE_T could cut the size.
    if (size > 0x7FFFFFFF) return nullptr;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!dib) return nullptr;
    unsigned char *bytes = static_cast<unsigned char *>(GlobalLock(dib));
    if (!bytes) {
        GlobalFree(dib);
        return nullptr;
    }
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = p.width;
    header.biHeight = p.height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(bytes, &header, sizeof header);
    for (int32_t y = 0; y < p.height; ++y) {
        // A positive height means bottom-up rows, so with height 4 the top row is written last in
        // memory, at index 3.
        unsigned char *row = bytes + sizeof header + stride * uint64_t(p.height - 1 - y);
        for (int32_t x = 0; x < p.width; ++x) {
            uint32_t rgb = PixelOf(p, x, y);
            row[3 * x] = static_cast<unsigned char>(rgb);
            row[3 * x + 1] = static_cast<unsigned char>(rgb >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(rgb >> 16);
        }
    }
    // The block is movable, so bytes must not be used after this.
    GlobalUnlock(dib);
    return dib;
}

intptr_t GetDIBFromPICT(Call &c) {
    Picture *p = c.picture(0);
    if (!p) return 0;
    HGLOBAL dib = PackedDIB(*p);
    if (!dib) return c.fail(QT_MEM_FULL_ERR);
    return reinterpret_cast<intptr_t>(dib);
}

intptr_t KillPicture(Call &c) {
    if (Picture *p = c.picture(0)) DisposePicture(p);
    return 0;
}

}  // namespace

const std::vector<Row> &DrawingRows() {
    static const std::vector<Row> rows = {
        {kQTOffsetRect, "OffsetRect", 3, false, &OffsetRect},
        {kQTGetDIBFromPICT, "GetDIBFromPICT", 1, false, &GetDIBFromPICT},
        {kQTKillPicture, "KillPicture", 1, false, &KillPicture},
    };
    return rows;
}

}  // namespace qtmodel
