// The platform's live objects in every snapshot. The project's own Win32
// counts everything; real Windows (under Wine) lists neither GDI objects nor
// global blocks, but global blocks live on the process heap, which can be
// walked once GDI has made what it keeps for the whole process.
#include "platform/rbhost/internal.h"
#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"

namespace rbhost {

namespace {

#ifdef _WIN32

// GDI sets itself up on first use; that is not a leak of whoever came first.
void WarmUpGdi() {
    HDC screen = GetDC(nullptr);
    GetDeviceCaps(screen, BITSPIXEL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAPINFOHEADER header = {sizeof header, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    unsigned char pixel[4] = {0, 0, 0, 0};
    StretchDIBits(memory, 0, 0, 1, 1, 0, 0, 1, 1, pixel, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS,
                  SRCCOPY);
    BitBlt(memory, 0, 0, 1, 1, memory, 0, 0, SRCCOPY);
    void *bits = nullptr;
    HBITMAP section = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, section);
    PatBlt(memory, 0, 0, 1, 1, BLACKNESS);
    GdiFlush();
    SelectObject(memory, old);
    DeleteObject(section);
    GetDIBits(screen, bitmap, 0, 1, pixel, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS);
    HBITMAP initialised = CreateDIBitmap(screen, &header, CBM_INIT, pixel, reinterpret_cast<BITMAPINFO *>(&header),
                                         DIB_RGB_COLORS);
    HPALETTE previous = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(screen);
    SelectPalette(screen, previous, TRUE);
    DeleteObject(initialised);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

long ProcessHeapBlocks() {
    HANDLE heap = GetProcessHeap();
    PROCESS_HEAP_ENTRY entry{};
    long blocks = 0;
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++blocks;
    HeapUnlock(heap);
    return blocks;
}

void ContributePlatform(Snapshot &snapshot) {
    static bool warm = false;
    if (!warm) {
        WarmUpGdi();
        warm = true;
    }
    snapshot.counts["process heap blocks (global memory)"] = ProcessHeapBlocks();
}

#else

void ContributePlatform(Snapshot &snapshot) {
    snapshot.counts["global blocks"] = KaprelLiveGlobalBlocks();
    snapshot.counts["global locks"] = KaprelGlobalLocks();
    snapshot.counts["GDI objects"] = KaprelLiveGdiObjects();
    snapshot.counts["device contexts"] = KaprelLiveDCs();
    int misuses = KaprelMemoryGdiMisuses();
    snapshot.counts["Win32 misuses"] = misuses;
    // The last one by name, so that a difference says what it was.
    if (misuses > 0) snapshot.counts[std::string("Win32 misuse: ") + KaprelLastMemoryGdiMisuse()] = 1;
}

#endif

}  // namespace

void CountPlatformObjects() { AddSnapshotContributor(&ContributePlatform); }

}  // namespace rbhost
