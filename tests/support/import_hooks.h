// Under Windows, the controls that the native Win32 subset gives the tests
// over global memory and GDI: planned failures, call counts, the screen's
// depth, and what is live. The import address tables of the plug-ins, of
// the stand-in QuickTime and of the test program itself are pointed at forms
// of those functions that count, then call Windows' own; a plug-in's calls
// alone can be made to fail or told another screen depth. What a bitmap of
// the screen's format keeps stays Wine's (8 bits a channel): the library
// takes the route of the depth set, with the colours of Wine's.
//
// What is live counts only what these modules made through those calls and
// did not give back, never what Wine's own threads hold for a moment.
#pragma once

#ifdef _WIN32
#include "platform/win32/win32.h"

extern "C" {
// The n-th call (1-based, counted from now) of the named function by a
// plug-in fails as Windows' own does; 0 clears. Named: GlobalAlloc,
// GlobalReAlloc, GlobalLock, GetDC, CreateCompatibleDC,
// CreateCompatibleBitmap, CreateDIBitmap, CreateDIBSection, SelectObject,
// BitBlt, PatBlt, GdiFlush, GetDIBits.
void KaprelFailMemoryGdiCall(const char *function, int n);
// The n-th call (1-based, counted from now) of GetDIBits by a plug-in that
// reads rows into a buffer reads one row fewer than asked and says so, as
// Windows may; 0 clears.
void KaprelShortenGetDIBits(int n);
// Calls of the named function by the plug-ins since the first control used
// ("GetDIBits into a buffer": the calls of GetDIBits that read rows).
int KaprelMemoryGdiCalls(const char *function);
// The depth a plug-in is told the screen has (1, 8, 16, 24 or 32; the
// screen's own at start). FALSE for any other depth, and while KaprelSurface
// is not loaded, since nothing would tell it.
BOOL KaprelSetScreenBitsPerPixel(int bits);
int KaprelScreenBitsPerPixel(void);

// Live objects made through the hooked calls: global blocks, their
// outstanding locks, bitmaps and DIB sections, device contexts got and not
// released or made and not deleted.
int KaprelLiveGlobalBlocks(void);
int KaprelGlobalLocks(void);
int KaprelLiveGdiObjects(void);
int KaprelLiveDCs(void);
// Calls against Windows' rules on what is counted: a block freed while
// locked, unlocked without a lock.
int KaprelMemoryGdiMisuses(void);
const char *KaprelLastMemoryGdiMisuse(void);  // "" when none
}

namespace kt {
// Puts the counts above into every snapshot of the stand-in host.
void CountHookedObjects();
}
#endif
