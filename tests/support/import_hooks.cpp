/*
 * Diverts a loaded library's calls to a set of global memory and GDI functions through wrappers
 * that live here. Each control at the bottom runs HookLibrary, which walks the library's import
 * descriptors and writes wrapper addresses over the slots whose names are in kHooks. From then on
 * a call enters a wrapper, is counted in calls, is checked against failAt or screenBits, and goes
 * on to Windows unless it was planned to fail. Calls made before the first control are not
 * counted, so a test uses a control before the work it wants to measure.
 */
#include "tests/support/import_hooks.h"

#ifdef _WIN32
#include <cstring>

namespace {

const char kLibrary[] = "KaprelSurface.dll";

// These values index calls, failAt and kHooks alike. kFunctions must stay last, since it sizes the
// three arrays and is also what Named returns for an unknown name.
enum Function {
    kGlobalAlloc, kGlobalReAlloc, kGlobalLock, kGetDC, kCreateCompatibleDC, kCreateCompatibleBitmap,
    kCreateDIBitmap, kCreateDIBSection, kSelectObject, kBitBlt, kPatBlt, kGdiFlush, kGetDIBits, kGetDeviceCaps,
    kFunctions
};

// Running totals that are not reset between tests, so a test compares a count from before with one
// from after.
int calls[kFunctions];
int failAt[kFunctions];  // the call number that fails, 0 for none
int screenBits = 0;      // 0: the screen's own

// Counts the call and tells whether it is the one planned to fail.
bool Fails(Function f) {
    // The count rises before the comparison, so it is at least 1 here and a failAt of 0 does not
    // match. After 5 calls a plan for the 2nd next call is stored as 7: call 6 passes and call 7
    // fails.
    if (++calls[f] != failAt[f]) return false;
    // A plan is used up by the failure it causes, and later calls go through again.
    failAt[f] = 0;
    return true;
}

HGLOBAL WINAPI HookGlobalAlloc(UINT flags, SIZE_T bytes) {
    // This inner call uses the import of the module that holds the hook, not the patched slot of
    // the library, so it reaches Windows without coming back here.
    return Fails(kGlobalAlloc) ? nullptr : GlobalAlloc(flags, bytes);
}
HGLOBAL WINAPI HookGlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    // A planned failure leaves the old block untouched and still owned by the caller, as a real
    // failed reallocation does.
    return Fails(kGlobalReAlloc) ? nullptr : GlobalReAlloc(block, bytes, flags);
}
LPVOID WINAPI HookGlobalLock(HGLOBAL block) { return Fails(kGlobalLock) ? nullptr : GlobalLock(block); }
HDC WINAPI HookGetDC(HWND window) { return Fails(kGetDC) ? nullptr : GetDC(window); }
HDC WINAPI HookCreateCompatibleDC(HDC dc) { return Fails(kCreateCompatibleDC) ? nullptr : CreateCompatibleDC(dc); }
HBITMAP WINAPI HookCreateCompatibleBitmap(HDC dc, int width, int height) {
    return Fails(kCreateCompatibleBitmap) ? nullptr : CreateCompatibleBitmap(dc, width, height);
}
HBITMAP WINAPI HookCreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                                  const BITMAPINFO *info, UINT usage) {
    return Fails(kCreateDIBitmap) ? nullptr : CreateDIBitmap(dc, header, init, bits, info, usage);
}
HBITMAP WINAPI HookCreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section,
                                    DWORD offset) {
    if (!Fails(kCreateDIBSection)) return CreateDIBSection(dc, info, usage, bits, section, offset);
    // Windows also clears the pixel pointer when a section cannot be made, so the planned failure
    // does the same for a caller that passed one.
    if (bits) *bits = nullptr;
    return nullptr;
}
HGDIOBJ WINAPI HookSelectObject(HDC dc, HGDIOBJ object) {
    // On a planned failure nothing is selected, and the context keeps the object it had.
    return Fails(kSelectObject) ? nullptr : SelectObject(dc, object);
}
BOOL WINAPI HookBitBlt(HDC to, int x, int y, int width, int height, HDC from, int x1, int y1, DWORD rop) {
    return Fails(kBitBlt) ? FALSE : BitBlt(to, x, y, width, height, from, x1, y1, rop);
}
BOOL WINAPI HookPatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    return Fails(kPatBlt) ? FALSE : PatBlt(dc, x, y, width, height, rop);
}
BOOL WINAPI HookGdiFlush() { return Fails(kGdiFlush) ? FALSE : GdiFlush(); }
int WINAPI HookGetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    return Fails(kGetDIBits) ? 0 : GetDIBits(dc, bitmap, start, lines, bits, info, usage);
}
int WINAPI HookGetDeviceCaps(HDC dc, int index) {
    // Counted directly and not through Fails, because this function has no planned failure.
    ++calls[kGetDeviceCaps];
    // Depth is BITSPIXEL times PLANES, so both are answered together: a set depth of 16 is told as
    // 16 bits in 1 plane. The context is not looked at, so memory contexts get the same answer as
    // the screen.
    if (screenBits && index == BITSPIXEL) return screenBits;
    if (screenBits && index == PLANES) return 1;
    return GetDeviceCaps(dc, index);
}

struct Hook {
    const char *name;
    const void *address;
};
// Entries stand in the order of the Function enum, because the index found by name here also
// selects the counter and the plan.
const Hook kHooks[kFunctions] = {
    {"GlobalAlloc", reinterpret_cast<const void *>(&HookGlobalAlloc)},
    {"GlobalReAlloc", reinterpret_cast<const void *>(&HookGlobalReAlloc)},
    {"GlobalLock", reinterpret_cast<const void *>(&HookGlobalLock)},
    {"GetDC", reinterpret_cast<const void *>(&HookGetDC)},
    {"CreateCompatibleDC", reinterpret_cast<const void *>(&HookCreateCompatibleDC)},
    {"CreateCompatibleBitmap", reinterpret_cast<const void *>(&HookCreateCompatibleBitmap)},
    {"CreateDIBitmap", reinterpret_cast<const void *>(&HookCreateDIBitmap)},
    {"CreateDIBSection", reinterpret_cast<const void *>(&HookCreateDIBSection)},
    {"SelectObject", reinterpret_cast<const void *>(&HookSelectObject)},
    {"BitBlt", reinterpret_cast<const void *>(&HookBitBlt)},
    {"PatBlt", reinterpret_cast<const void *>(&HookPatBlt)},
    {"GdiFlush", reinterpret_cast<const void *>(&HookGdiFlush)},
    {"GetDIBits", reinterpret_cast<const void *>(&HookGetDIBits)},
    {"GetDeviceCaps", reinterpret_cast<const void *>(&HookGetDeviceCaps)},
};

// The function of that name, kFunctions for none hooked.
int Named(const char *name) {
    // A null name matches no entry and runs to kFunctions. The comparison is case-sensitive.
    int f = 0;
    while (f < kFunctions && !(name && std::strcmp(kHooks[f].name, name) == 0)) ++f;
    return f;
}

// Slot is deduced from the thunk field, which is 32 bits wide in a PE32 module and 64 bits in
// PE32+, so one body serves both builds.
template <typename Slot>
void PointAt(Slot *slot, const void *hook) {
    Slot to = static_cast<Slot>(reinterpret_cast<ULONG_PTR>(hook));
    if (*slot == to) return;
    DWORD was = 0;
    // The page that holds the slot may be read-only once the module is loaded, so it is made
    // writable for the store. If that is refused, the slot keeps its address and the import stays
    // unhooked.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) return;
    *slot = to;
    // The old protection goes back. VirtualProtect needs somewhere to write the previous value,
    // and `was` serves for that too.
    VirtualProtect(slot, sizeof *slot, was, &was);
}

// Each import of the library by name whose function is hooked now goes to
// the hook. The headers and thunks are read at the build's own pointer
// size, PE32 or PE32+, the only kind of module a process of it loads.
// Done on every use of a control, since the library may have been loaded
// again since: an entry already hooked is left as it is. False when the
// library is not loaded or not a module of this build.
bool HookLibrary() {
    // This takes no reference on the library, so hooking does not keep it loaded.
    HMODULE module = GetModuleHandleA(kLibrary);
    if (!module) return false;
    BYTE *base = reinterpret_cast<BYTE *>(module);
    // A module handle is the address where the image is mapped, so the file headers can be read
    // from it and every relative address below is added to base.
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return false;
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return false;
    for (const IMAGE_IMPORT_DESCRIPTOR *d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         d->Name; ++d) {
        if (!d->OriginalFirstThunk) continue;  // bound without names: nothing to match
        // Two arrays run in parallel: the first still holds the names, while the loader has
        // overwritten the second with function addresses. Both pointers must advance together, or
        // a hook would land in another function's slot.
        const IMAGE_THUNK_DATA *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + d->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal carries a number where the name's address would be, so it must
            // be skipped before that field is followed.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            int f = Named(reinterpret_cast<const char *>(byName->Name));
            if (f < kFunctions) PointAt(&slots->u1.Function, kHooks[f].address);
        }
    }
    // True means that the import table was walked, not that an entry in it matched.
    return true;
}

}  // namespace

void KaprelFailMemoryGdiCall(const char *function, int n) {
    HookLibrary();
    int f = Named(function);
    // The relative n becomes an absolute call number, and a new plan replaces the one before.
    // GetDeviceCaps is left out because its hook does not consult failAt.
    if (f < kFunctions && f != kGetDeviceCaps) failAt[f] = n > 0 ? calls[f] + n : 0;
}

int KaprelMemoryGdiCalls(const char *function) {
    HookLibrary();
    int f = Named(function);
    return f < kFunctions ? calls[f] : 0;
}

BOOL KaprelSetScreenBitsPerPixel(int bits) {
    if (!HookLibrary()) return FALSE;
    // A refused depth leaves the one set earlier in force.
    if (bits != 1 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return FALSE;
    screenBits = bits;
    return TRUE;
}

int KaprelScreenBitsPerPixel(void) {
    HookLibrary();
    if (screenBits) return screenBits;
    HDC screen = GetDC(nullptr);
    // These calls come from this module and are not hooked, so they read the real screen and do
    // not add to the counts. Without a screen context the answer is 0.
    int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return bits;
}
#endif
