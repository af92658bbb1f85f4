// Pictures: 24-bit pixels with description locks, held as a packed DIB, as a
// host that keeps its pictures as bitmaps holds them ready to draw; drawn into
// a device context through the platform's StretchDIBits, built from packed
// DIBs. A test may change a picture's size and pixels between calls, as the
// host's program may draw on it or make it anew.
#include <cstring>
#include <new>
#include <unordered_set>

#include "platform/rbhost/internal.h"
#include "platform/rbhost/records.h"
#include "platform/win32/win32.h"

namespace rbhost {

namespace {

struct PictureObject {
    int32_t width;
    int32_t height;
    size_t stride;                   // bytes per row, padded to 4
    std::vector<unsigned char> dib;  // header, then the rows bottom-up, B G R
    int locks;
};

// Bytes per row of a 24-bit DIB, padded to 4.
size_t Stride24(int32_t width) { return ((static_cast<size_t>(width) * 24 + 31) / 32) * 4; }

// Where row y (counted from the top) starts in the DIB.
size_t RowOffset(const PictureObject &p, int32_t y) {
    return sizeof(BITMAPINFOHEADER) + static_cast<size_t>(p.height - 1 - y) * p.stride;
}

PictureObject *LivePicture(const void *picture, const char *service) {
    if (picture && IsLive(picture, Kind::Picture))
        return static_cast<PictureObject *>(const_cast<void *>(picture));
    NoteMisuse(std::string(service) + " of something not a live Picture");
    return nullptr;
}

std::unordered_set<const PictureObject *> &pictures() {
    static std::unordered_set<const PictureObject *> live;
    return live;
}

void DestroyPicture(void *object) {
    PictureObject *p = static_cast<PictureObject *>(object);
    if (p->locks != 0) NoteMisuse("a Picture destroyed while its description is locked");
    pictures().erase(p);
    HostDelete(p);
}

void ContributeLocks(Snapshot &snapshot) {
    long locks = 0;
    for (const PictureObject *p : pictures()) locks += p->locks;
    snapshot.counts["Picture description locks"] = locks;
}

// Beyond the picture limit, whoever asks.
bool OverLimit(int32_t width, int32_t height) {
    return static_cast<int64_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) > kMostPicturePixels;
}

// A black picture of that size, in place of what p held.
void Shape(PictureObject *p, int32_t width, int32_t height) {
    p->width = width < 0 ? 0 : width;
    p->height = height < 0 ? 0 : height;
    p->stride = Stride24(p->width);
    p->dib.assign(sizeof(BITMAPINFOHEADER) + p->stride * static_cast<size_t>(p->height), 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = p->width;
    header.biHeight = p->height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(p->dib.data(), &header, sizeof header);
}

// Pixels 0x00RRGGBB row by row from the top; those not given stay as they are.
void Paint(PictureObject *p, const std::vector<uint32_t> &pixels) {
    size_t i = 0;
    for (int32_t y = 0; y < p->height; ++y) {
        unsigned char *row = p->dib.data() + RowOffset(*p, y);
        for (int32_t x = 0; x < p->width && i < pixels.size(); ++x, ++i) {
            row[3 * x] = static_cast<unsigned char>(pixels[i]);
            row[3 * x + 1] = static_cast<unsigned char>(pixels[i] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(pixels[i] >> 16);
        }
    }
}

PictureObject *MakePicture(int32_t width, int32_t height) {
    AddSnapshotContributor(&ContributeLocks);
    if (OverLimit(width, height)) return nullptr;
    PictureObject *p = HostNew<PictureObject>();
    if (!p) return nullptr;
    Shape(p, width, height);
    EnterObject(p, Kind::Picture, &DestroyPicture);
    pictures().insert(p);
    return p;
}

int32_t LockDescriptionService(void *picture, RBPictureDescription *description) {
    LogCall("lockPictureDescription", picture);
    PictureObject *p = LivePicture(picture, "lockPictureDescription");
    if (!p) return 0;
    if (!description) {
        NoteMisuse("lockPictureDescription without a description to fill");
        return 0;
    }
    // A failing description still takes its lock: callers cannot tell (the
    // result is not relied on) and always unlock.
    ++p->locks;
    if (CallFails("lockPictureDescription")) return 0;
    description->hostWord0 = 0x50494354;  // the host's own words: "PICT" and the lock count
    description->hostWord1 = p->locks;
    description->width = p->width;
    description->height = p->height;
    return 1;
}

void UnlockDescriptionService(void *picture) {
    LogCall("unlockPictureDescription", picture);
    PictureObject *p = LivePicture(picture, "unlockPictureDescription");
    if (!p) return;
    if (p->locks == 0) {
        NoteMisuse("unlockPictureDescription without a lock");
        return;
    }
    p->locks--;
}

void DrawService(HDC dc, void *picture, const RBRect16 *rect, int32_t flags) {
    std::string detail = rect ? std::to_string(rect->top) + "," + std::to_string(rect->left) + "," +
                                    std::to_string(rect->bottom) + "," + std::to_string(rect->right)
                              : std::string("no rectangle");
    LogCall("drawPicturePrimitive", picture, detail + " flags " + std::to_string(flags));
    PictureObject *p = LivePicture(picture, "drawPicturePrimitive");
    if (!p || CallFails("drawPicturePrimitive")) return;
    if (!rect) {
        NoteMisuse("drawPicturePrimitive without a rectangle");
        return;
    }
    if (p->width == 0 || p->height == 0 || rect->right <= rect->left || rect->bottom <= rect->top) return;
    StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0, p->width,
                  p->height, p->dib.data() + sizeof(BITMAPINFOHEADER),
                  reinterpret_cast<const BITMAPINFO *>(p->dib.data()), DIB_RGB_COLORS, SRCCOPY);
}

// Reads a packed 24-bit DIB with a 40-byte header: the colour table that
// biClrUsed asks for is skipped, rows run bottom-up (top-down for a negative
// height) and are padded to 4 bytes. Anything else, or a block too short for
// what its header says, gives nil.
PictureObject *PictureFromPackedDIB(const unsigned char *dib, SIZE_T size) {
    BITMAPINFOHEADER h;
    if (size < sizeof h) return nullptr;
    std::memcpy(&h, dib, sizeof h);
    if (h.biSize != sizeof h || h.biBitCount != 24 || h.biCompression != BI_RGB || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767)
        return nullptr;
    int32_t width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    uint64_t stride = Stride24(width);
    uint64_t offset = sizeof h + static_cast<uint64_t>(h.biClrUsed) * 4;
    if (offset + stride * static_cast<uint64_t>(height) > size) return nullptr;
    PictureObject *p = MakePicture(width, height);
    if (!p) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint64_t row = h.biHeight > 0 ? static_cast<uint64_t>(height - 1 - y) : static_cast<uint64_t>(y);
        // The padding stays 0.
        std::memcpy(p->dib.data() + RowOffset(*p, y), dib + offset + row * stride, static_cast<size_t>(width) * 3);
    }
    return p;
}

void *BuildFromDIBService(HGLOBAL dib, int32_t takeOver) {
    LogCall("REALBuildPictureFromDIB", dib, std::to_string(takeOver));
    if (CallFails("REALBuildPictureFromDIB")) return nullptr;
    if (!dib) {
        NoteMisuse("REALBuildPictureFromDIB without a DIB");
        return nullptr;
    }
    const unsigned char *bytes = static_cast<const unsigned char *>(GlobalLock(dib));
    if (!bytes) return nullptr;
    PictureObject *p = nullptr;
    RBHOST_TRY {
        p = PictureFromPackedDIB(bytes, GlobalSize(dib));
    } RBHOST_ON_SHORTAGE {  // no exception reaches the library: no picture
        NoteShortfall("a Picture's DIB", static_cast<long long>(GlobalSize(dib)));
    }
    GlobalUnlock(dib);
    if (p && takeOver != 0) GlobalFree(dib);  // the block is the host's now
    return p;
}

}  // namespace

void *NewPicture(int32_t width, int32_t height, const std::vector<uint32_t> &pixels) {
    PictureObject *p = MakePicture(width, height);
    if (p) Paint(p, pixels);
    return p;
}

bool ChangePicture(void *picture, int32_t width, int32_t height, const std::vector<uint32_t> &pixels) {
    if (!IsLive(picture, Kind::Picture)) return false;
    PictureObject *p = static_cast<PictureObject *>(picture);
    if (p->locks != 0) return false;  // a call is reading it
    if (OverLimit(width, height)) return false;
    Shape(p, width, height);
    Paint(p, pixels);
    return true;
}

int32_t PictureWidth(const void *picture) {
    return IsLive(picture, Kind::Picture) ? static_cast<const PictureObject *>(picture)->width : 0;
}

int32_t PictureHeight(const void *picture) {
    return IsLive(picture, Kind::Picture) ? static_cast<const PictureObject *>(picture)->height : 0;
}

std::vector<uint32_t> PicturePixels(const void *picture) {
    if (!IsLive(picture, Kind::Picture)) return {};
    const PictureObject &p = *static_cast<const PictureObject *>(picture);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int32_t y = 0; y < p.height; ++y) {
        const unsigned char *row = p.dib.data() + RowOffset(p, y);
        for (int32_t x = 0; x < p.width; ++x)
            pixels.push_back(static_cast<uint32_t>(row[3 * x + 2]) << 16 | static_cast<uint32_t>(row[3 * x + 1]) << 8 |
                             row[3 * x]);
    }
    return pixels;
}

int PictureLockCount(const void *picture) {
    return IsLive(picture, Kind::Picture) ? static_cast<const PictureObject *>(picture)->locks : 0;
}

namespace {

unsigned char *PixelAt(const void *picture, int32_t x, int32_t y) {
    if (!IsLive(picture, Kind::Picture)) return nullptr;
    PictureObject &p = *static_cast<PictureObject *>(const_cast<void *>(picture));
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return nullptr;
    return p.dib.data() + RowOffset(p, y) + 3 * static_cast<size_t>(x);
}

}  // namespace

uint32_t PicturePixel(const void *picture, int32_t x, int32_t y) {
    const unsigned char *at = PixelAt(picture, x, y);
    return at ? static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[1]) << 8 | at[0] : 0;
}

void SetPicturePixel(void *picture, int32_t x, int32_t y, uint32_t color) {
    unsigned char *at = PixelAt(picture, x, y);
    if (!at) return;
    at[0] = static_cast<unsigned char>(color);
    at[1] = static_cast<unsigned char>(color >> 8);
    at[2] = static_cast<unsigned char>(color >> 16);
}

void AddPictureServices() {
    AddSnapshotContributor(&ContributeLocks);
#ifndef _WIN32
    CountPlatformObjects();
#endif
    AddServiceFn("lockPictureDescription", &LockDescriptionService);
    AddServiceFn("unlockPictureDescription", &UnlockDescriptionService);
    AddServiceFn("drawPicturePrimitive", &DrawService);
    AddServiceFn("REALBuildPictureFromDIB", &BuildFromDIBService);
}

}  // namespace rbhost
