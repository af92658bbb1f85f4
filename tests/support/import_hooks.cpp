/*
 * Redirects the Win32 memory and GDI imports of the plug-ins, the test program and one other
 * module to hooks that mostly pass each call on to Windows. The hooks keep a shared ledger of live
 * blocks, locks, GDI objects and device contexts, and count the plug-ins' calls so that a chosen
 * one can be made to fail. The controls patch the import tables again before they do their work,
 * because a module loaded since then still has its own imports. The ledger reaches the host's
 * snapshots through Contribute, once CountHookedObjects has registered it. Outside Windows nothing
 * here is compiled.
 */
#include "tests/support/import_hooks.h"

#ifdef _WIN32
#include <cstring>
#include <map>
#include <string>

#include "platform/rbhost/rbhost.h"

namespace {

// The plug-ins, whose calls can be made to fail and are counted as calls;
// what the others make and free is counted as live all the same, since a
// block one module makes another may free (a DIB the host takes over, one
// the stand-in QuickTime makes and a plug-in frees).
const char *const kPlugIns[] = {"KaprelText.dll", "KaprelSurface.dll", "KaprelMovie.dll"};
const char *const kOthers[] = {"QuickTime.qts"};  // and the test program itself

// The values index calls, failAt and kHooks, so kHooks must keep this same order. A function that
// may be made to fail belongs before kGlobalFree, one that is only counted belongs from there on.
enum Function {
    kGlobalAlloc, kGlobalReAlloc, kGlobalLock, kGetDC, kCreateCompatibleDC, kCreateCompatibleBitmap,
    kCreateDIBitmap, kCreateDIBSection, kSelectObject, kBitBlt, kPatBlt, kGdiFlush, kGetDIBits, kGetDeviceCaps,
    kGlobalFree, kGlobalUnlock, kReleaseDC, kDeleteDC, kDeleteObject,
    kFunctions
};
const Function kFirstCountedOnly = kGlobalFree;  // from here on: never failed

// Never set back, so a count runs over the whole program: a test compares two readings, and a
// planned failure is stored relative to the count of the moment.
int calls[kFunctions];
int failAt[kFunctions];  // the call number that fails, 0 for none
// GetDIBits into a buffer, as a count of its own: the one made to read a row short.
const char kRowReads[] = "GetDIBits into a buffer";
// Counts only plug-in calls with a buffer and at least one row. shortAt is a number on this same
// count, 0 for none.
int rowReads = 0;
int shortAt = 0;
int screenBits = 0;      // 0: the screen's own

struct Live {
    std::map<HGLOBAL, int> blocks;  // block -> its outstanding locks
    std::map<HGDIOBJ, int> gdi;     // bitmaps and DIB sections
    std::map<HDC, int> dcs;         // contexts got (as often as got) or made
    int misuses = 0;
    std::string lastMisuse;
};
Live &live() {
    static Live l;
    return l;
}

void NoteMisuse(const char *what) {
    ++live().misuses;
    live().lastMisuse = what;
}

void Enter(std::map<HDC, int> &dcs, HDC dc) {
    if (dc) ++dcs[dc];
}
// Takes one count off the handle and forgets it at zero: a context got twice goes from 2 to 1,
// then leaves the map. A handle the ledger does not know, such as a brush passed to DeleteObject,
// changes nothing.
template <typename Handle>
bool Leave(std::map<Handle, int> &objects, Handle h) {
    auto it = objects.find(h);
    if (it == objects.end()) return false;
    if (--it->second <= 0) objects.erase(it);
    return true;
}

// Windows' own functions, looked up once: the test program's imports of
// them go through the hooks as well.
struct Real {
    // decltype takes only the type, calling convention included; the address comes from Find and
    // not from an import slot.
    decltype(&GlobalAlloc) globalAlloc;
    decltype(&GlobalReAlloc) globalReAlloc;
    decltype(&GlobalLock) globalLock;
    decltype(&GlobalUnlock) globalUnlock;
    decltype(&GlobalFree) globalFree;
    decltype(&GetDC) getDC;
    decltype(&ReleaseDC) releaseDC;
    decltype(&CreateCompatibleDC) createCompatibleDC;
    decltype(&DeleteDC) deleteDC;
    decltype(&CreateCompatibleBitmap) createCompatibleBitmap;
    decltype(&CreateDIBitmap) createDIBitmap;
    decltype(&CreateDIBSection) createDIBSection;
    decltype(&DeleteObject) deleteObject;
    decltype(&SelectObject) selectObject;
    decltype(&BitBlt) bitBlt;
    decltype(&PatBlt) patBlt;
    decltype(&GdiFlush) gdiFlush;
    decltype(&GetDIBits) getDIBits;
    decltype(&GetDeviceCaps) getDeviceCaps;
};

// The step through void (*)() avoids a compiler warning about casting between unrelated function
// types. A name that the module does not export leaves a null pointer.
template <typename Fn>
void Find(Fn *fn, HMODULE module, const char *name) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// GetProcAddress reads the export table of the system library, while the hooks change import
// tables only. So a hook that calls through here reaches Windows and not itself.
const Real &real() {
    static const Real r = [] {
        Real x{};
        // kernel32 is in every Win32 process, but the other two need not be loaded yet. They are
        // never freed, so the addresses stay valid.
        HMODULE kernel = GetModuleHandleA("kernel32.dll"), gdi = LoadLibraryA("gdi32.dll"),
                user = LoadLibraryA("user32.dll");
        Find(&x.globalAlloc, kernel, "GlobalAlloc");
        Find(&x.globalReAlloc, kernel, "GlobalReAlloc");
        Find(&x.globalLock, kernel, "GlobalLock");
        Find(&x.globalUnlock, kernel, "GlobalUnlock");
        Find(&x.globalFree, kernel, "GlobalFree");
        Find(&x.getDC, user, "GetDC");
        Find(&x.releaseDC, user, "ReleaseDC");
        Find(&x.createCompatibleDC, gdi, "CreateCompatibleDC");
        Find(&x.deleteDC, gdi, "DeleteDC");
        Find(&x.createCompatibleBitmap, gdi, "CreateCompatibleBitmap");
        Find(&x.createDIBitmap, gdi, "CreateDIBitmap");
        Find(&x.createDIBSection, gdi, "CreateDIBSection");
        Find(&x.deleteObject, gdi, "DeleteObject");
        Find(&x.selectObject, gdi, "SelectObject");
        Find(&x.bitBlt, gdi, "BitBlt");
        Find(&x.patBlt, gdi, "PatBlt");
        Find(&x.gdiFlush, gdi, "GdiFlush");
        Find(&x.getDIBits, gdi, "GetDIBits");
        Find(&x.getDeviceCaps, gdi, "GetDeviceCaps");
        return x;
    }();
    return r;
}

// For a plug-in's call (kPlugIn): counts it and tells whether it is the
// one planned to fail. Nothing for the other modules' calls.
template <bool kPlugIn>
bool Fails(Function f) {
    if (!kPlugIn) return false;
    // The count goes up first, so the first call is number 1 and a plan of 0 matches none. With
    // failAt at 5, calls 4 and 6 go through and call 5 fails.
    if (++calls[f] != failAt[f]) return false;
    // The plan is used up: the calls after the failed one work again.
    failAt[f] = 0;
    return true;
}

template <bool P>
HGLOBAL WINAPI HookGlobalAlloc(UINT flags, SIZE_T bytes) {
    // A planned failure skips the real call, so no block exists that somebody would have to free.
    HGLOBAL block = Fails<P>(kGlobalAlloc) ? nullptr : real().globalAlloc(flags, bytes);
    // Set and not added to: if Windows gives out a handle value again, the new block starts with
    // no locks.
    if (block) live().blocks[block] = 0;
    return block;
}
template <bool P>
HGLOBAL WINAPI HookGlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    HGLOBAL grown = Fails<P>(kGlobalReAlloc) ? nullptr : real().globalReAlloc(block, bytes, flags);
    auto it = live().blocks.find(block);
    // When the call fails the old block is still valid and keeps its entry. When the handle
    // changes, the locks move along: a block with one lock stays a block with one lock under its
    // new handle.
    if (grown && it != live().blocks.end() && grown != block) {
        int locks = it->second;
        live().blocks.erase(it);
        live().blocks[grown] = locks;
    }
    return grown;
}
template <bool P>
LPVOID WINAPI HookGlobalLock(HGLOBAL block) {
    LPVOID p = Fails<P>(kGlobalLock) ? nullptr : real().globalLock(block);
    auto it = live().blocks.find(block);
    // Only a lock that succeeded counts, and only on a block the ledger knows. Fixed blocks are
    // counted as well, though Windows keeps no lock count for them, so each lock needs its unlock
    // here.
    if (p && it != live().blocks.end()) ++it->second;
    return p;
}
template <bool P>
BOOL WINAPI HookGlobalUnlock(HGLOBAL block) {
    if (P) ++calls[kGlobalUnlock];
    auto it = live().blocks.find(block);
    if (it != live().blocks.end()) {
        if (it->second > 0)
            --it->second;
        else
            NoteMisuse("GlobalUnlock of a block not locked");
    }
    // Passed on even after a misuse, so that the caller gets Windows' own answer.
    return real().globalUnlock(block);
}
template <bool P>
HGLOBAL WINAPI HookGlobalFree(HGLOBAL block) {
    if (P) ++calls[kGlobalFree];
    auto it = live().blocks.find(block);
    if (it != live().blocks.end() && it->second > 0) NoteMisuse("GlobalFree of a locked block");
    HGLOBAL left = real().globalFree(block);
    // GlobalFree returns null on success and the handle on failure, so a block that was not freed
    // stays in the ledger.
    if (!left && it != live().blocks.end()) live().blocks.erase(it);
    return left;
}
template <bool P>
HDC WINAPI HookGetDC(HWND window) {
    HDC dc = Fails<P>(kGetDC) ? nullptr : real().getDC(window);
    // Enter ignores null, so neither a planned nor a real failure is counted as a live context.
    Enter(live().dcs, dc);
    return dc;
}
template <bool P>
int WINAPI HookReleaseDC(HWND window, HDC dc) {
    if (P) ++calls[kReleaseDC];
    int released = real().releaseDC(window, dc);
    // Only a release that Windows accepted takes a count off; after a refused one the context
    // still shows up in the next snapshot.
    if (released) Leave(live().dcs, dc);
    return released;
}
template <bool P>
HDC WINAPI HookCreateCompatibleDC(HDC dc) {
    HDC made = Fails<P>(kCreateCompatibleDC) ? nullptr : real().createCompatibleDC(dc);
    Enter(live().dcs, made);
    return made;
}
template <bool P>
BOOL WINAPI HookDeleteDC(HDC dc) {
    if (P) ++calls[kDeleteDC];
    BOOL deleted = real().deleteDC(dc);
    if (deleted) Leave(live().dcs, dc);
    return deleted;
}
HBITMAP Made(HBITMAP bitmap) {
    // Set to 1 and not counted up, so a handle value that Windows uses again is one object, even
    // if the deletion of the earlier one passed no hook.
    if (bitmap) live().gdi[bitmap] = 1;
    return bitmap;
}
template <bool P>
HBITMAP WINAPI HookCreateCompatibleBitmap(HDC dc, int width, int height) {
    return Made(Fails<P>(kCreateCompatibleBitmap) ? nullptr : real().createCompatibleBitmap(dc, width, height));
}
template <bool P>
HBITMAP WINAPI HookCreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                                  const BITMAPINFO *info, UINT usage) {
    return Made(Fails<P>(kCreateDIBitmap) ? nullptr : real().createDIBitmap(dc, header, init, bits, info, usage));
}
template <bool P>
HBITMAP WINAPI HookCreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section,
                                    DWORD offset) {
    if (!Fails<P>(kCreateDIBSection)) return Made(real().createDIBSection(dc, info, usage, bits, section, offset));
    // Windows clears this pointer when the call fails, so the planned failure does the same;
    // otherwise the caller could be left with a stale address.
    if (bits) *bits = nullptr;
    return nullptr;
}
template <bool P>
BOOL WINAPI HookDeleteObject(HGDIOBJ object) {
    if (P) ++calls[kDeleteObject];
    BOOL deleted = real().deleteObject(object);
    if (deleted) Leave(live().gdi, object);
    return deleted;
}
template <bool P>
HGDIOBJ WINAPI HookSelectObject(HDC dc, HGDIOBJ object) {
    return Fails<P>(kSelectObject) ? nullptr : real().selectObject(dc, object);
}
template <bool P>
BOOL WINAPI HookBitBlt(HDC to, int x, int y, int width, int height, HDC from, int x1, int y1, DWORD rop) {
    return Fails<P>(kBitBlt) ? FALSE : real().bitBlt(to, x, y, width, height, from, x1, y1, rop);
}
template <bool P>
BOOL WINAPI HookPatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    return Fails<P>(kPatBlt) ? FALSE : real().patBlt(dc, x, y, width, height, rop);
}
template <bool P>
BOOL WINAPI HookGdiFlush() {
    return Fails<P>(kGdiFlush) ? FALSE : real().gdiFlush();
}
template <bool P>
int WINAPI HookGetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    // Returns before the row count below, so a read made to fail does not use up a number of a
    // planned short read.
    if (Fails<P>(kGetDIBits)) return 0;
    // The order of the tests matters: rowReads goes up only when the others hold. A call without a
    // buffer merely asks for the header and is not counted.
    if (P && bits && lines > 0 && ++rowReads == shortAt) {
        shortAt = 0;
        // Windows is asked for one row fewer, so a read of 10 rows inside the bitmap fills 9 and
        // returns 9, a real partial result.
        --lines;
    }
    return real().getDIBits(dc, bitmap, start, lines, bits, info, usage);
}
template <bool P>
int WINAPI HookGetDeviceCaps(HDC dc, int index) {
    // Counted without asking P, because kHooks uses only the plug-in form of this hook.
    ++calls[kGetDeviceCaps];
    if (screenBits && index == BITSPIXEL) return screenBits;
    // Colour depth is bits per pixel times planes, so a pretended depth needs exactly one plane:
    // 24 times 1 stays 24 whatever the real screen reports.
    if (screenBits && index == PLANES) return 1;
    return real().getDeviceCaps(dc, index);
}

struct Hook {
    const char *name;
    const void *plugIn;  // the form for a plug-in's imports
    const void *other;   // for the other modules' imports; null: left as it is
};
// Brings hooks of different signatures to one pointer type, so that they fit into one table.
template <typename Fn>
const void *At(Fn *fn) {
    return reinterpret_cast<const void *>(fn);
}
// Named returns a position in this table, while each hook counts under its own enum value. With
// two entries swapped, a question about one function would be answered with the count of the
// other.
const Hook kHooks[kFunctions] = {
    {"GlobalAlloc", At(&HookGlobalAlloc<true>), At(&HookGlobalAlloc<false>)},
    {"GlobalReAlloc", At(&HookGlobalReAlloc<true>), At(&HookGlobalReAlloc<false>)},
    {"GlobalLock", At(&HookGlobalLock<true>), At(&HookGlobalLock<false>)},
    {"GetDC", At(&HookGetDC<true>), At(&HookGetDC<false>)},
    {"CreateCompatibleDC", At(&HookCreateCompatibleDC<true>), At(&HookCreateCompatibleDC<false>)},
    {"CreateCompatibleBitmap", At(&HookCreateCompatibleBitmap<true>), At(&HookCreateCompatibleBitmap<false>)},
    {"CreateDIBitmap", At(&HookCreateDIBitmap<true>), At(&HookCreateDIBitmap<false>)},
    {"CreateDIBSection", At(&HookCreateDIBSection<true>), At(&HookCreateDIBSection<false>)},
    {"SelectObject", At(&HookSelectObject<true>), nullptr},
    {"BitBlt", At(&HookBitBlt<true>), nullptr},
    {"PatBlt", At(&HookPatBlt<true>), nullptr},
    {"GdiFlush", At(&HookGdiFlush<true>), nullptr},
    {"GetDIBits", At(&HookGetDIBits<true>), nullptr},
    {"GetDeviceCaps", At(&HookGetDeviceCaps<true>), nullptr},  // the others see the screen's own
    {"GlobalFree", At(&HookGlobalFree<true>), At(&HookGlobalFree<false>)},
    {"GlobalUnlock", At(&HookGlobalUnlock<true>), At(&HookGlobalUnlock<false>)},
    {"ReleaseDC", At(&HookReleaseDC<true>), At(&HookReleaseDC<false>)},
    {"DeleteDC", At(&HookDeleteDC<true>), At(&HookDeleteDC<false>)},
    {"DeleteObject", At(&HookDeleteObject<true>), At(&HookDeleteObject<false>)},
};

// The function of that name, kFunctions for none hooked.
int Named(const char *name) {
    // The comparison is exact, case included. Null and unknown names run through to kFunctions,
    // which callers must check before they use it as an index.
    int f = 0;
    while (f < kFunctions && !(name && std::strcmp(kHooks[f].name, name) == 0)) ++f;
    return f;
}

// Slot is the type of the thunk's own field, 32 bits wide in a 32-bit build and 64 in a 64-bit
// one.
template <typename Slot>
void PointAt(Slot *slot, const void *hook) {
    Slot to = static_cast<Slot>(reinterpret_cast<ULONG_PTR>(hook));
    // The tables are gone through again and again; stopping here spares two changes of page
    // protection for each slot already done.
    if (*slot == to) return;
    DWORD was = 0;
    // The loader may leave the import table read-only, and a write would then fault. If the page
    // cannot be made writable, the slot keeps its old target.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) return;
    *slot = to;
    // Gives the page its former protection back. The last argument is needed even though the value
    // is not used, since VirtualProtect fails without a place for it.
    VirtualProtect(slot, sizeof *slot, was, &was);
}

// Each import of the module by name whose function is hooked now goes to
// the hook. The headers and thunks are read at the build's own pointer
// size, PE32 or PE32+, the only kind of module a process of it loads. An
// entry already hooked is left as it is. False when the module is not
// loaded or not a module of this build.
bool HookModule(HMODULE module, bool plugIn) {
    if (!module) return false;
    BYTE *base = reinterpret_cast<BYTE *>(module);
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return false;
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import table also gives false.
    if (!imports.VirtualAddress) return false;
    // Addresses in the headers are offsets from the module's base, hence the additions. The list
    // has no count; a descriptor whose Name is 0 ends it.
    for (const IMAGE_IMPORT_DESCRIPTOR *d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         d->Name; ++d) {
        if (!d->OriginalFirstThunk) continue;  // bound without names: nothing to match
        const IMAGE_THUNK_DATA *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + d->OriginalFirstThunk);
        // Loading replaced the entries of this table with function addresses, while the other
        // still leads to the names. The two run in parallel, so name 3 belongs to slot 3 and both
        // pointers must advance together.
        IMAGE_THUNK_DATA *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal carries no name, and its value must not be followed as an
            // offset.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            int f = Named(reinterpret_cast<const char *>(byName->Name));
            const void *hook = f < kFunctions ? (plugIn ? kHooks[f].plugIn : kHooks[f].other) : nullptr;
            if (hook) PointAt(&slots->u1.Function, hook);
        }
    }
    return true;
}

// Done on every use of a control and every snapshot, since a plug-in may
// have been loaded (again) since. True when KaprelSurface is loaded.
bool HookModules() {
    // Looks up the real functions before any hook is in place, so that no hook has to load
    // libraries in the middle of a call.
    real();
    HookModule(GetModuleHandleA(nullptr), false);
    for (const char *name : kOthers) HookModule(GetModuleHandleA(name), false);
    bool surface = false;
    for (const char *name : kPlugIns) {
        // GetModuleHandleA takes no reference, so hooking does not keep a plug-in loaded after the
        // host unloads it. For one that is not loaded it gives null, which HookModule turns into
        // false.
        bool hooked = HookModule(GetModuleHandleA(name), true);
        if (std::strcmp(name, "KaprelSurface.dll") == 0) surface = hooked;
    }
    return surface;
}

void Contribute(rbhost::Snapshot &snapshot) {
    // Modules loaded since the last use are hooked here; what they made before that is not in the
    // ledger.
    HookModules();
    snapshot.counts["global blocks"] = KaprelLiveGlobalBlocks();
    snapshot.counts["global locks"] = KaprelGlobalLocks();
    snapshot.counts["GDI objects"] = KaprelLiveGdiObjects();
    snapshot.counts["device contexts"] = KaprelLiveDCs();
    // Misuses are never set back, so those of an earlier test are in a later test's baseline too,
    // and only new ones raise the count.
    snapshot.counts["Win32 misuses"] = live().misuses;
    // The last one by name, so that a difference says what it was.
    if (live().misuses > 0) snapshot.counts["Win32 misuse: " + live().lastMisuse] = 1;
}

}  // namespace

void KaprelFailMemoryGdiCall(const char *function, int n) {
    HookModules();
    int f = Named(function);
    // Stored as an absolute call number: with 3 calls made and n = 2, call 5 fails. An n of 0 or
    // less cancels the plan, and a new plan replaces the old one. Functions that are only counted,
    // and unknown names, which come back as kFunctions, lie outside the range and are ignored.
    if (f < kFirstCountedOnly && f != kGetDeviceCaps) failAt[f] = n > 0 ? calls[f] + n : 0;
}

void KaprelShortenGetDIBits(int n) {
    HookModules();
    // Relative to the reads so far, as with planned failures, but on the count of reads into a
    // buffer.
    shortAt = n > 0 ? rowReads + n : 0;
}

int KaprelMemoryGdiCalls(const char *function) {
    HookModules();
    // This name is no import and has no entry in kHooks, so it must be caught before Named looks
    // for it.
    if (function && std::strcmp(function, kRowReads) == 0) return rowReads;
    int f = Named(function);
    return f < kFunctions ? calls[f] : 0;
}

BOOL KaprelSetScreenBitsPerPixel(int bits) {
    // Refused unless KaprelSurface is loaded and its imports could be gone through.
    if (!HookModules()) return FALSE;
    // 0 is refused like any other unlisted depth, so a pretended depth can be replaced by another
    // one but not switched off here.
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return FALSE;
    screenBits = bits;
    return TRUE;
}

int KaprelScreenBitsPerPixel(void) {
    HookModules();
    if (screenBits) return screenBits;
    // Goes straight to Windows, so that this look at the screen does not enter the ledger or the
    // call counts. Without a context the answer is 0.
    HDC screen = real().getDC(nullptr);
    int bits = screen ? real().getDeviceCaps(screen, BITSPIXEL) * real().getDeviceCaps(screen, PLANES) : 0;
    if (screen) real().releaseDC(nullptr, screen);
    return bits;
}

int KaprelLiveGlobalBlocks(void) { return static_cast<int>(live().blocks.size()); }

// A sum over the blocks and not a number of locked blocks: one block locked twice and one not
// locked give 2.
int KaprelGlobalLocks(void) {
    int locks = 0;
    for (const auto &block : live().blocks) locks += block.second;
    return locks;
}

int KaprelLiveGdiObjects(void) { return static_cast<int>(live().gdi.size()); }

// A context got twice and not yet released counts as 2, since each GetDC needs its own ReleaseDC.
int KaprelLiveDCs(void) {
    int dcs = 0;
    for (const auto &dc : live().dcs) dcs += dc.second;
    return dcs;
}

int KaprelMemoryGdiMisuses(void) { return live().misuses; }
// Empty before the first misuse. The pointer leads into the ledger's own string, so it holds only
// until the next misuse is noted; copy the text to keep it.
const char *KaprelLastMemoryGdiMisuse(void) { return live().lastMisuse.c_str(); }

namespace kt {

void CountHookedObjects() {
    // Hooks go in at once and not at the first snapshot, so that objects made in between are
    // already counted.
    HookModules();
    rbhost::AddSnapshotContributor(&Contribute);
}

}  // namespace kt
#endif
