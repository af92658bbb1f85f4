// What the leak checks count, each first seen counting: a thing of each
// kind, made and kept, shows in a snapshot under its count, and the
// snapshot is as before once it went. Under Windows these are counted
// through the hooked imports of the modules the tests load, the test
// program's own among them; natively by the project's Win32.
#include "tests/platform/win32/platform_test.h"

namespace {

struct Kept {
    const char *what;
    const char *count;  // the count that must rise
    void *(*make)();
    void (*undo)(void *);
};

void *MakeBlock() { return GlobalAlloc(GMEM_MOVEABLE, 16); }
void FreeBlock(void *block) { GlobalFree(block); }
void *MakeLockedBlock() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    if (block) GlobalLock(block);
    return block;
}
void UnlockAndFree(void *block) {
    GlobalUnlock(block);
    GlobalFree(block);
}
void *MakeCompatibleBitmap() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
void *MakeInitialisedBitmap() { return kt::MakeBitmap(2, 2, kt::Fill(2, 2, 0x123456)); }
void *MakeSection() {
    BITMAPINFO info{};
    info.bmiHeader = kt::InfoHeader(2, 2, 24);
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    return section;
}
void DeleteBitmap(void *bitmap) { DeleteObject(static_cast<HGDIOBJ>(bitmap)); }
void *GetScreen() { return GetDC(nullptr); }
void ReleaseScreen(void *dc) { ReleaseDC(nullptr, static_cast<HDC>(dc)); }
void *MakeMemoryContext() { return CreateCompatibleDC(nullptr); }
void DeleteMemoryContext(void *dc) { DeleteDC(static_cast<HDC>(dc)); }

const Kept kKept[] = {
    {"a global block", "global blocks", MakeBlock, FreeBlock},
    {"a lock of a global block", "global locks", MakeLockedBlock, UnlockAndFree},
    {"a compatible bitmap", "GDI objects", MakeCompatibleBitmap, DeleteBitmap},
    {"a bitmap made from a DIB", "GDI objects", MakeInitialisedBitmap, DeleteBitmap},
    {"a DIB section", "GDI objects", MakeSection, DeleteBitmap},
    {"the screen's context", "device contexts", GetScreen, ReleaseScreen},
    {"a memory context", "device contexts", MakeMemoryContext, DeleteMemoryContext},
};

class CountsTest : public PlatformTest {};

TEST_F(CountsTest, EachCountSeesWhatItCounts) {
    for (const Kept &kept : kKept) {
        SCOPED_TRACE(kept.what);
        rbhost::Snapshot before = rbhost::TakeSnapshot();
        void *thing = kept.make();
        ASSERT_NE(thing, nullptr);
        rbhost::Snapshot holding = rbhost::TakeSnapshot();
        kept.undo(thing);
        EXPECT_NE(before.Difference(holding).find(kept.count), std::string::npos)
            << "seen: " << before.Difference(holding);
        kt::ExpectNothingLeftSince(before);
    }
}

}  // namespace
