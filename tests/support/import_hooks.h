// Under Windows, the controls that the native Win32 subset gives the tests
// over global memory and GDI, for the calls KaprelSurface makes: planned
// failures, call counts and the screen's depth. Its import address table is
// pointed at forms of those functions that count each call, fail the one
// planned and answer the depth set here, then call Windows' own. What a
// bitmap of the screen's format keeps stays Wine's (8 bits a channel): the
// library takes the route of the depth set, with the colours of Wine's.
#pragma once

#ifdef _WIN32
#include "platform/win32/win32.h"

extern "C" {
// The n-th call (1-based, counted from now) of the named function by the
// library fails as Windows' own does; 0 clears. Named: GlobalAlloc,
// GlobalReAlloc, GlobalLock, GetDC, CreateCompatibleDC,
// CreateCompatibleBitmap, CreateDIBitmap, CreateDIBSection, SelectObject,
// BitBlt, PatBlt, GdiFlush, GetDIBits.
void KaprelFailMemoryGdiCall(const char *function, int n);
// Calls of the named function by the library since the first control used.
int KaprelMemoryGdiCalls(const char *function);
// The depth the library is told the screen has (1, 8, 16, 24 or 32; the
// screen's own at start). FALSE for any other depth, and while the library
// is not loaded, since nothing would tell it.
BOOL KaprelSetScreenBitsPerPixel(int bits);
int KaprelScreenBitsPerPixel(void);
}
#endif
