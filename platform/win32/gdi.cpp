// GDI for memory device contexts: bitmaps held as 0x00RRGGBB values, top row
// first, reduced on every store to what the bitmap's depth can hold, and DIB
// sections held as the rows their caller reads; the screen's context supplies
// a depth and a palette but has no pixels of its own.
#include "platform/win32/win32_gdi.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/win32/internal.h"
#include "platform/win32/test_controls.h"

namespace {

using win32subset::CallFails;
using win32subset::CountBytes;
using win32subset::NoteMisuse;
using win32subset::Pool;

// The layout of an uncompressed DIB of 24 or 32 bits per pixel, the only
// kinds that cross this subset.
struct DibLayout {
    int width;
    int height;  // rows, whichever way they run
    bool bottomUp;
    int bitsPixel;
    size_t stride;
};

bool ReadLayout(const BITMAPINFOHEADER *header, DibLayout &layout) {
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biCompression != BI_RGB) return false;
    if (header->biBitCount != 24 && header->biBitCount != 32) return false;
    if (header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) return false;
    layout.width = header->biWidth;
    layout.bottomUp = header->biHeight > 0;
    layout.height = layout.bottomUp ? header->biHeight : -header->biHeight;
    layout.bitsPixel = header->biBitCount;
    layout.stride = ((static_cast<size_t>(layout.width) * layout.bitsPixel + 31) / 32) * 4;
    return true;
}

// Row `y` of the picture, counted from its top.
const unsigned char *DibRow(const void *bits, const DibLayout &l, int y) {
    size_t row = static_cast<size_t>(l.bottomUp ? l.height - 1 - y : y);
    return static_cast<const unsigned char *>(bits) + row * l.stride;
}

uint32_t DibPixel(const unsigned char *row, const DibLayout &l, int x) {
    const unsigned char *p = row + static_cast<size_t>(x) * (l.bitsPixel / 8);
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];  // stored B, G, R
}

struct Bitmap {
    int width;
    int height;
    int bitsPixel;
    // 0x00RRGGBB, top row first; for a DIB section, the bytes of its rows as
    // its layout says, which the caller reads and writes directly.
    std::vector<uint32_t> pixels;
    HDC selectedInto;
    bool deletePending;  // deleted while selected: goes when deselected
    bool stock;
    bool isSection;
    DibLayout layout;  // of a DIB section's rows
};

unsigned char *SectionRow(Bitmap &b, int y) {
    const unsigned char *row = DibRow(b.pixels.data(), b.layout, y);
    return const_cast<unsigned char *>(row);
}

struct Context {
    bool memory;  // false: the screen's, from GetDC
    HBITMAP bitmap;
    HPALETTE palette;
};

struct Gdi {
    std::unordered_map<HBITMAP, Bitmap> bitmaps;
    std::unordered_map<HDC, Context> contexts;
    uintptr_t nextHandle = 0x01880020;
    int screenBits = 32;
    HBITMAP stockBitmap = nullptr;
    HPALETTE stockPalette = nullptr;
};

template <typename Handle>
Handle NewHandle(Gdi &g) {
    Handle h = reinterpret_cast<Handle>(g.nextHandle);
    g.nextHandle += 4;
    return h;
}

// The stock 1 × 1 monochrome bitmap that a new memory context holds.
Gdi &gdi() {
    static Gdi g;
    if (!g.stockBitmap) {
        g.stockBitmap = NewHandle<HBITMAP>(g);
        g.bitmaps[g.stockBitmap] = Bitmap{1, 1, 1, {0}, nullptr, false, true, false, {}};
        g.stockPalette = NewHandle<HPALETTE>(g);
    }
    return g;
}

constexpr uint32_t kDefaultPalette[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

uint32_t Nearest(uint32_t colour, const uint32_t *table, int count) {
    uint32_t best = table[0];
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            long d = Channel(colour, shift) - Channel(table[i], shift);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = table[i];
        }
    }
    return best;
}

// What a pixel of the given depth keeps of a colour.
uint32_t Reduce(uint32_t colour, int bitsPixel) {
    colour &= 0xFFFFFF;
    switch (bitsPixel) {
        case 1: {
            static const uint32_t kBlackWhite[2] = {0x000000, 0xFFFFFF};
            return Nearest(colour, kBlackWhite, 2);
        }
        case 8: return Nearest(colour, kDefaultPalette, 20);
        case 16: {  // 5-6-5, widened again by repeating the top bits
            uint32_t r = Channel(colour, 16) >> 3, g = Channel(colour, 8) >> 2, b = Channel(colour, 0) >> 3;
            return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        }
        default: return colour;
    }
}

uint32_t PixelOf(const Bitmap &b, int x, int y) {
    if (b.isSection) return DibPixel(DibRow(b.pixels.data(), b.layout, y), b.layout, x);
    return b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
}

// Stores what the bitmap's depth keeps of the colour.
void StorePixel(Bitmap &b, int x, int y, uint32_t colour) {
    colour = Reduce(colour, b.bitsPixel);
    if (!b.isSection) {
        b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)] = colour;
        return;
    }
    unsigned char *p = SectionRow(b, y) + static_cast<size_t>(x) * static_cast<size_t>(b.layout.bitsPixel / 8);
    p[0] = static_cast<unsigned char>(colour);  // stored B, G, R
    p[1] = static_cast<unsigned char>(colour >> 8);
    p[2] = static_cast<unsigned char>(colour >> 16);
    if (b.layout.bitsPixel == 32) p[3] = 0;
}

Bitmap *FindBitmap(HGDIOBJ object) {
    auto it = gdi().bitmaps.find(static_cast<HBITMAP>(object));
    return it == gdi().bitmaps.end() ? nullptr : &it->second;
}

Context *FindContext(HDC dc, const char *function) {
    auto it = gdi().contexts.find(dc);
    if (it != gdi().contexts.end()) return &it->second;
    NoteMisuse(std::string(function) + " with an unknown or deleted device context");
    return nullptr;
}

// The bitmap a memory context draws on; the screen's context has none here.
Bitmap *Surface(HDC dc, const char *function) {
    Context *c = FindContext(dc, function);
    return c && c->memory ? FindBitmap(c->bitmap) : nullptr;
}

// Depth of a bitmap compatible with a context: the screen's, or that of the
// bitmap a memory context holds (monochrome for a new one).
int CompatibleDepth(const Context &c) {
    if (!c.memory) return gdi().screenBits;
    Bitmap *b = FindBitmap(c.bitmap);
    return b ? b->bitsPixel : 1;
}

// The bytes a bitmap's pixel rows take at its depth, each row padded to 4.
int64_t PixelBytes(const Bitmap &b) {
    return (static_cast<int64_t>(b.width) * b.bitsPixel + 31) / 32 * 4 * b.height;
}

void Destroy(HBITMAP handle) {
    CountBytes(Pool::Bitmap, -PixelBytes(*FindBitmap(handle)));
    gdi().bitmaps.erase(handle);
}

void Deselect(Context &c) {
    Bitmap *b = FindBitmap(c.bitmap);
    if (b) {
        b->selectedInto = nullptr;
        if (b->deletePending) Destroy(c.bitmap);
    }
    c.bitmap = gdi().stockBitmap;
}

// Every bitmap, DIB sections too, is made here. Windows does not promise what
// a new one holds (a compatible bitmap, one made without CBM_INIT, a section's
// rows), and nothing may rely on it: a section's storage is filled with 0xAA,
// a device-dependent bitmap with grey and white stripes that every depth
// keeps (no pixel of it black).
HBITMAP NewBitmap(int width, int height, int bitsPixel, const DibLayout *section = nullptr) {
    // At most 2 GiB of 32-bit pixels, as a 32-bit process could hold.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > 0x7FFFFFFF / 4) return nullptr;
    size_t words = section ? (section->stride * static_cast<size_t>(height) + 3) / 4
                           : static_cast<size_t>(width) * static_cast<size_t>(height);
    Gdi &g = gdi();
    HBITMAP h = NewHandle<HBITMAP>(g);
    g.bitmaps[h] = Bitmap{width, height, bitsPixel, std::vector<uint32_t>(words, 0xAAAAAAAAu), nullptr, false, false,
                          section != nullptr, section ? *section : DibLayout{}};
    if (!section) {
        const uint32_t stripes[2] = {Reduce(0xAAAAAA, bitsPixel), Reduce(0xFFFFFF, bitsPixel)};
        std::vector<uint32_t> &pixels = g.bitmaps[h].pixels;
        for (size_t y = 0, i = 0; y < static_cast<size_t>(height); ++y)
            for (size_t x = 0; x < static_cast<size_t>(width); ++x, ++i) pixels[i] = stripes[(x + y) % 2];
    }
    CountBytes(Pool::Bitmap, PixelBytes(g.bitmaps[h]));
    return h;
}

}  // namespace

HDC GetDC(HWND window) {
    if (CallFails("GetDC") || window) return nullptr;
    Gdi &g = gdi();
    HDC dc = NewHandle<HDC>(g);
    g.contexts[dc] = Context{false, nullptr, g.stockPalette};
    return dc;
}

int ReleaseDC(HWND, HDC dc) {
    Context *c = FindContext(dc, "ReleaseDC");
    if (!c) return 0;
    if (c->memory) {
        NoteMisuse("ReleaseDC of a memory device context");
        return 0;
    }
    gdi().contexts.erase(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC dc) {
    if (CallFails("CreateCompatibleDC")) return nullptr;
    if (dc && !FindContext(dc, "CreateCompatibleDC")) return nullptr;
    Gdi &g = gdi();
    HDC memoryDC = NewHandle<HDC>(g);
    g.contexts[memoryDC] = Context{true, g.stockBitmap, g.stockPalette};
    return memoryDC;
}

BOOL DeleteDC(HDC dc) {
    Context *c = FindContext(dc, "DeleteDC");
    if (!c) return FALSE;
    if (!c->memory) {
        NoteMisuse("DeleteDC of the screen's device context, which ReleaseDC ends");
        return FALSE;
    }
    Deselect(*c);
    gdi().contexts.erase(dc);
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    if (!FindContext(dc, "GetDeviceCaps")) return 0;
    switch (index) {
        case BITSPIXEL: return gdi().screenBits;
        case PLANES: return 1;
        case HORZRES: return 1024;
        case VERTRES: return 768;
        default: return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (CallFails("CreateCompatibleBitmap")) return nullptr;
    Context *c = FindContext(dc, "CreateCompatibleBitmap");
    return c ? NewBitmap(width, height, CompatibleDepth(*c)) : nullptr;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, DWORD init, LPCVOID bits, const BITMAPINFO *info,
                       UINT usage) {
    if (CallFails("CreateDIBitmap")) return nullptr;
    Context *c = FindContext(dc, "CreateDIBitmap");
    DibLayout size;
    if (!c || !ReadLayout(header, size)) return nullptr;
    DibLayout source{};
    bool initialise = (init & CBM_INIT) && bits;
    if (initialise && (!info || usage != DIB_RGB_COLORS || !ReadLayout(&info->bmiHeader, source))) return nullptr;
    HBITMAP handle = NewBitmap(size.width, size.height, CompatibleDepth(*c));
    if (!handle || !initialise) return handle;
    Bitmap &b = *FindBitmap(handle);
    for (int y = 0; y < b.height && y < source.height; ++y) {
        const unsigned char *row = DibRow(bits, source, y);
        for (int x = 0; x < b.width && x < source.width; ++x) StorePixel(b, x, y, DibPixel(row, source, x));
    }
    return handle;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section, DWORD offset) {
    if (bits) *bits = nullptr;
    if (CallFails("CreateDIBSection")) return nullptr;
    if (dc && !FindContext(dc, "CreateDIBSection")) return nullptr;
    DibLayout layout;
    if (!info || usage != DIB_RGB_COLORS || section || offset || !ReadLayout(&info->bmiHeader, layout)) return nullptr;
    HBITMAP handle = NewBitmap(layout.width, layout.height, layout.bitsPixel, &layout);
    if (handle && bits) *bits = FindBitmap(handle)->pixels.data();
    return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (CallFails("SelectObject")) return nullptr;
    Context *c = FindContext(dc, "SelectObject");
    if (!c) return nullptr;
    Bitmap *b = FindBitmap(object);
    if (!b) {
        if (object != gdi().stockPalette) NoteMisuse("SelectObject of an unknown object");
        return nullptr;  // palettes go through SelectPalette
    }
    if (!c->memory || (b->selectedInto && b->selectedInto != dc)) return nullptr;
    HBITMAP previous = c->bitmap;
    if (previous == object) return previous;
    Deselect(*c);
    c->bitmap = static_cast<HBITMAP>(object);
    if (!b->stock) b->selectedInto = dc;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == gdi().stockPalette) return TRUE;
    Bitmap *b = FindBitmap(object);
    if (!b) {
        NoteMisuse("DeleteObject of an unknown or deleted object");
        return FALSE;
    }
    if (b->stock) return TRUE;
    if (b->selectedInto) {
        NoteMisuse("DeleteObject of a bitmap still selected into a device context");
        b->deletePending = true;
        return TRUE;
    }
    Destroy(static_cast<HBITMAP>(object));
    return TRUE;
}

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    if (object == gdi().stockPalette) {
        if (!buffer) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        WORD entries = 20;
        std::memcpy(buffer, &entries, sizeof entries);
        return sizeof(WORD);
    }
    Bitmap *b = FindBitmap(object);
    if (!b) {
        NoteMisuse("GetObject of an unknown or deleted object");
        return 0;
    }
    if (!buffer) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{0, b->width, b->height, ((b->width * b->bitsPixel + 15) / 16) * 2, 1,
              static_cast<WORD>(b->bitsPixel), nullptr};
    if (b->isSection) {  // a section's rows are DWORD-aligned, and it tells where they are
        bm.bmWidthBytes = static_cast<LONG>(b->layout.stride);
        bm.bmBits = b->pixels.data();
    }
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof(BITMAP);
}

HGDIOBJ GetStockObject(int index) { return index == DEFAULT_PALETTE ? gdi().stockPalette : nullptr; }

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    Context *c = FindContext(dc, "SelectPalette");
    if (!c) return nullptr;
    if (palette != gdi().stockPalette) {
        NoteMisuse("SelectPalette of an unknown palette");
        return nullptr;
    }
    HPALETTE previous = c->palette;
    c->palette = palette;
    return previous;
}

// The default palette holds only the static colours: nothing to map.
UINT RealizePalette(HDC dc) { return FindContext(dc, "RealizePalette") ? 0 : GDI_ERROR; }

// The part of the rectangle that lies within both bitmaps is copied; the
// rest of the destination keeps its pixels.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    if (CallFails("BitBlt")) return FALSE;
    Bitmap *to = Surface(destination, "BitBlt");
    Bitmap *from = Surface(source, "BitBlt");
    if (!to || !from || rop != SRCCOPY) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    Bitmap copy = *from;  // source and destination may be one bitmap
    for (int j = 0; j < height; ++j) {
        int64_t sy = static_cast<int64_t>(sourceY) + j, dy = static_cast<int64_t>(y) + j;
        if (sy < 0 || sy >= from->height || dy < 0 || dy >= to->height) continue;
        for (int i = 0; i < width; ++i) {
            int64_t sx = static_cast<int64_t>(sourceX) + i, dx = static_cast<int64_t>(x) + i;
            if (sx < 0 || sx >= from->width || dx < 0 || dx >= to->width) continue;
            StorePixel(*to, static_cast<int>(dx), static_cast<int>(dy), PixelOf(copy, static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (CallFails("PatBlt")) return FALSE;
    Bitmap *to = Surface(dc, "PatBlt");
    if (!to || (rop != BLACKNESS && rop != WHITENESS)) return FALSE;
    uint32_t colour = rop == BLACKNESS ? 0x000000 : 0xFFFFFF;
    for (int64_t dy = y < 0 ? 0 : y; dy < static_cast<int64_t>(y) + height && dy < to->height; ++dy)
        for (int64_t dx = x < 0 ? 0 : x; dx < static_cast<int64_t>(x) + width && dx < to->width; ++dx)
            StorePixel(*to, static_cast<int>(dx), static_cast<int>(dy), colour);
    return TRUE;
}

// Nothing is queued here: every call draws at once.
BOOL GdiFlush(void) { return CallFails("GdiFlush") ? FALSE : TRUE; }

// Without a pixel buffer: completes biSizeImage and gives nonzero. With one:
// writes scan lines start to start + lines − 1 (0 being the bottom of a
// bottom-up DIB) from the buffer's start, each row padded with zeros to a
// multiple of 4 bytes, and gives the number of lines written.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO *info, UINT usage) {
    if (CallFails("GetDIBits")) return 0;
    if (!FindContext(dc, "GetDIBits")) return 0;
    Bitmap *b = FindBitmap(bitmap);
    DibLayout l;
    if (!b) {
        NoteMisuse("GetDIBits of an unknown or deleted bitmap");
        return 0;
    }
    if (!info || usage != DIB_RGB_COLORS || !ReadLayout(&info->bmiHeader, l)) return 0;
    if (l.stride > 0xFFFFFFFFu / static_cast<uint64_t>(l.height)) return 0;  // biSizeImage cannot say it
    uint64_t sizeImage = static_cast<uint64_t>(l.stride) * static_cast<uint64_t>(l.height);
    info->bmiHeader.biSizeImage = static_cast<DWORD>(sizeImage);
    if (!bits) return 1;
    if (lines > 0 && CallFails("GetDIBits into a buffer")) --lines;  // a planned short read
    int written = 0;
    for (UINT i = 0; i < lines; ++i) {
        uint64_t scan = static_cast<uint64_t>(start) + i;
        if (scan >= static_cast<uint64_t>(l.height)) break;
        int64_t row = l.bottomUp ? static_cast<int64_t>(b->height) - 1 - static_cast<int64_t>(scan)
                                 : static_cast<int64_t>(scan);
        if (row < 0 || row >= b->height) break;
        unsigned char *out = static_cast<unsigned char *>(bits) + static_cast<size_t>(i) * l.stride;
        std::memset(out, 0, l.stride);
        for (int x = 0; x < l.width && x < b->width; ++x) {
            uint32_t colour = PixelOf(*b, x, static_cast<int>(row));
            unsigned char *p = out + static_cast<size_t>(x) * (l.bitsPixel / 8);
            p[0] = static_cast<unsigned char>(colour);
            p[1] = static_cast<unsigned char>(colour >> 8);
            p[2] = static_cast<unsigned char>(colour >> 16);
        }
        ++written;
    }
    return written;
}

// Draws a whole DIB scaled into the rectangle, nearest pixel, clipped to the
// bitmap of a memory context; gives the number of source lines.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop) {
    if (CallFails("StretchDIBits")) return 0;
    Bitmap *to = Surface(dc, "StretchDIBits");
    DibLayout l;
    if (!to || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY || !ReadLayout(&info->bmiHeader, l))
        return 0;
    if (sourceX != 0 || sourceY != 0 || sourceWidth != l.width || sourceHeight != l.height) return 0;
    if (width <= 0 || height <= 0) return 0;
    for (int j = 0; j < height; ++j) {
        int64_t dy = static_cast<int64_t>(y) + j;
        if (dy < 0 || dy >= to->height) continue;
        const unsigned char *row = DibRow(bits, l, static_cast<int>(static_cast<int64_t>(j) * l.height / height));
        for (int i = 0; i < width; ++i) {
            int64_t dx = static_cast<int64_t>(x) + i;
            if (dx < 0 || dx >= to->width) continue;
            uint32_t colour = DibPixel(row, l, static_cast<int>(static_cast<int64_t>(i) * l.width / width));
            StorePixel(*to, static_cast<int>(dx), static_cast<int>(dy), colour);
        }
    }
    return l.height;
}

int KaprelLiveGdiObjects(void) {
    int n = 0;
    for (const auto &item : gdi().bitmaps)
        if (!item.second.stock) ++n;
    return n;
}

int KaprelLiveDCs(void) { return static_cast<int>(gdi().contexts.size()); }

BOOL KaprelSetScreenBitsPerPixel(int bits) {
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return FALSE;
    gdi().screenBits = bits;
    return TRUE;
}

int KaprelScreenBitsPerPixel(void) { return gdi().screenBits; }
