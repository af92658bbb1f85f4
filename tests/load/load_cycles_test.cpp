// Each library loaded, used and unloaded a few thousand times in one
// process, as a host that runs the user's program again and again in its
// own process does: nothing a cycle makes may outlive it. The counts first
// show that they see each kind of thing a library could keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"
#include "tests/load/footprint.h"
#include "tests/load/settled_footprint.h"
#include "tests/support/movies.h"
#include "tests/support/pictures.h"
#include "tests/support/text_declarations.h"

#ifndef _WIN32
#include <pthread.h>
#endif

namespace {

// More loads than a Windows process has thread-local slots (64 and 1,024
// more), so that a library keeping one now and then runs out as well.
const int kCycles = 2000;
// The first loads make what the process keeps for good (the loader's and
// GDI's own records); they are not the library's.
const int kSettlingCycles = 3;

// --- the counts see what they count ---------------------------------------

struct Kept {
    const char *what;
    const char *count;  // the count that must rise
    void *(*make)();
    void (*undo)(void *);
};

#ifdef _WIN32
void *MakeSlot() { return reinterpret_cast<void *>(static_cast<uintptr_t>(TlsAlloc())); }
void UndoSlot(void *slot) { TlsFree(static_cast<DWORD>(reinterpret_cast<uintptr_t>(slot))); }
void *MakeHeap() { return HeapCreate(0, 0, 0); }
void UndoHeap(void *heap) { HeapDestroy(heap); }
#else
void *MakeSlot() {
    pthread_key_t *key = new pthread_key_t;
    pthread_key_create(key, nullptr);
    return key;
}
void UndoSlot(void *key) {
    pthread_key_delete(*static_cast<pthread_key_t *>(key));
    delete static_cast<pthread_key_t *>(key);
}
#endif
void *MakeMemory() { return std::malloc(1000); }
void UndoMemory(void *memory) { std::free(memory); }
void *MakeGlobal() { return GlobalAlloc(GHND, 1000); }
void UndoGlobal(void *block) { GlobalFree(block); }
void *MakeBitmap() {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
void UndoBitmap(void *bitmap) { DeleteObject(static_cast<HGDIOBJ>(bitmap)); }
void *MakeModule() { return LoadLibraryA(kt::LibraryPath("KaprelText").c_str()); }
void UndoModule(void *module) { FreeLibrary(static_cast<HMODULE>(module)); }

const Kept kKept[] = {
    {"a thread-local slot", load::kNextSlot, MakeSlot, UndoSlot},
    {"heap memory", load::kHeapBytes, MakeMemory, UndoMemory},
    {"a global memory block", load::kGlobalMemory, MakeGlobal, UndoGlobal},
    {"a bitmap", load::kGdiObjects, MakeBitmap, UndoBitmap},
    {"a module", load::kModules, MakeModule, UndoModule},
#ifdef _WIN32
    {"a heap of its own", "heaps", MakeHeap, UndoHeap},
#endif
};

// The footprints before, while and after a thing is kept, each settled.
struct Held {
    load::Footprint before, holding, after;
    bool made;
    // Seen while held, and as before once it went.
    bool Seen(const char *count) const {
        return holding.Of(count) != before.Of(count) && after.Of(count) == before.Of(count);
    }
};

Held Hold(const Kept &kept) {
    Held held;
    held.before = load::TakeSettledFootprint();
    void *thing = kept.make();
    held.made = thing != nullptr;
    held.holding = load::TakeSettledFootprint();
    if (thing) kept.undo(thing);
    held.after = load::TakeSettledFootprint();
    return held;
}

// A hold that another thread's lasting change spoilt is taken again before
// it counts.
const int kHolds = 3;

TEST(FootprintTest, EachCountSeesWhatALibraryCouldKeep) {
    ASSERT_EQ(load::WhyHeapIsNotCounted(), "");
    for (int settle = 0; settle < 3; ++settle)
        for (const Kept &kept : kKept) Hold(kept);  // what each sets up for good on first use
    for (const Kept &kept : kKept) {
        SCOPED_TRACE(kept.what);
        Held held = Hold(kept);
        for (int hold = 1; hold < kHolds && held.made && !held.Seen(kept.count); ++hold) held = Hold(kept);
        ASSERT_TRUE(held.made);
        if (held.before.Of(kept.count) < 0) {
            std::cout << "not counted in this build: " << kept.count << "\n";
            continue;
        }
        EXPECT_NE(held.holding.Of(kept.count), held.before.Of(kept.count))
            << kept.count << " did not see it: " << load::Text(held.holding);
        EXPECT_EQ(held.after.Of(kept.count), held.before.Of(kept.count)) << kept.count << " not back after it went";
    }
}

// Settling never hides what cycles keep: a thing kept at every cycle shows
// at once, one kept at every third cycle by its third time at the latest.
TEST(FootprintTest, WhatCyclesKeepShowsOnceSettled) {
    const int kCyclesRun = 9;
    for (int settle = 0; settle < 3; ++settle)
        for (const Kept &kept : kKept) Hold(kept);
    for (const Kept &kept : kKept) {
        SCOPED_TRACE(kept.what);
        if (load::TakeFootprint().Of(kept.count) < 0) continue;  // not counted in this build
        for (int every : {1, 3}) {
            void *things[kCyclesRun + 1] = {};  // not on the heap, which is counted
            int made = 0;
            std::string report = load::KeptOverCycles(kCyclesRun, [&](int cycle) {
                if (cycle % every == 0 && made < kCyclesRun + 1) things[made++] = kept.make();
                return true;
            });
            for (int i = made - 1; i >= 0; --i)
                if (things[i]) kept.undo(things[i]);
            EXPECT_NE(report.find(kept.count), std::string::npos) << "kept every " << every << " cycles: " << report;
        }
    }
}

// --- the cycles -----------------------------------------------------------

// One use of the library between its load and its unload, through a
// registered routine, so that what it keeps while loaded is filled in: the
// resolver and the service addresses, the processor's rows, the QuickTime
// binding.
struct Subject {
    const char *library;
    bool (*use)();
};

using tx::kMid;
const char kDrawOpacity[] = "kpl_DrawPicture( Source As Picture, Opacity As Double ) as Picture";

// The objects the uses work on, made before the first load.
struct Stage {
    kt::Owned text{rbhost::NewString("abc")};
    kt::Owned receiver = kt::MakePicture(17, 2, kt::Fill(17, 2, 0x000000));  // as wide as the widest rows
    kt::Owned source = kt::MakePicture(17, 2, kt::Fill(17, 2, 0xFFFFFF));
    kt::TestMovie movie{600, QTRect{0, 0, 3, 4}, {kt::VideoTrack(600, 3, 200, 1)}};  // 1 s
    kt::Owned hostMovie = kt::MakeMovie(movie);
};
Stage *stage = nullptr;

bool UseText() {
    kt::Owned piece(kt::CallGlobal<void *>(kMid, stage->text.get(), 2));
    return rbhost::StringBytes(piece.get()) == "bc";
}

bool UseSurface() {
    kt::Owned drawn(kt::CallMember<void *>("Picture", kDrawOpacity, const_cast<void *>(stage->receiver.get()),
                                           const_cast<void *>(stage->source.get()), 0.5));
    return drawn && kt::PicturePixels(drawn.get()) == kt::Fill(17, 2, 0x7F7F7F);
}

bool UseMovie() {
    const rbhost::Property *duration = rbhost::FindProperty("Movie", "Duration");
    if (!duration || !duration->getter) return false;
    return kt::CallInSlots<double, void *, int32_t>(duration->getter, const_cast<void *>(stage->hostMovie.get()), 0) ==
           1.0;
}

class LoadCyclesTest : public kt::HostTest {
protected:
    void SetUp() override {
        kt::HostTest::SetUp();
        kt::QuickTime();  // held by the host, as one that uses QuickTime does
        stage = new Stage;
    }
    void TearDown() override {
        delete stage;
        stage = nullptr;
        kt::HostTest::TearDown();
    }

    // Load, use, unload; false at the first thing that went wrong.
    static bool Cycle(const Subject &subject, const std::string &path, int cycle) {
        rbhost::LoadedLibrary library = rbhost::LoadPlugin(path);
        if (!library.ok()) {
            ADD_FAILURE() << "cycle " << cycle << ": cannot load " << path << ": " << library.problem;
            return false;
        }
        bool used = subject.use();
        rbhost::UnloadPlugin(library);
        rbhost::ClearRegistry();
        rbhost::ClearCallLog();
        kt::QuickTime().ClearLog();
#ifndef _WIN32
        KaprelClearDebugOutput();  // the subset's capture of the debugger lines
#endif
        if (!used) ADD_FAILURE() << "cycle " << cycle << ": the routine gave a wrong result";
        if (GetModuleHandleA(path.c_str())) ADD_FAILURE() << "cycle " << cycle << ": still loaded after its unload";
        return used && !GetModuleHandleA(path.c_str());
    }

    static void Run(const Subject &subject) {
        ASSERT_EQ(load::WhyHeapIsNotCounted(), "");
        const std::string path = kt::LibraryPath(subject.library);
        for (int cycle = 1; cycle <= kSettlingCycles; ++cycle)
            if (!Cycle(subject, path, cycle)) return;
        int others = 0;
        std::string kept = load::KeptOverCycles(
            kCycles, [&](int cycle) { return Cycle(subject, path, kSettlingCycles + cycle); }, &others);
        EXPECT_EQ(kept, "") << subject.library;
        if (others) std::cout << "lasting changes of the heaps taken as the system's: " << others << "\n";
    }
};

TEST_F(LoadCyclesTest, KaprelText) { Run({"KaprelText", UseText}); }
TEST_F(LoadCyclesTest, KaprelSurface) { Run({"KaprelSurface", UseSurface}); }
TEST_F(LoadCyclesTest, KaprelMovie) { Run({"KaprelMovie", UseMovie}); }

}  // namespace
