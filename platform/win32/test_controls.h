// The controls by which tests steer the Win32 subset (non-Windows builds
// only): what is live, planned failures, calls that Windows would refuse, a
// settable screen, the system directory, module loads and captured debug
// output.
#pragma once

#ifndef _WIN32
#include "platform/win32/win32_types.h"

// --- global memory and GDI ----------------------------------------------

// Live objects, for leak checks. Stock objects do not count.
KAPREL_WIN32_API int KaprelLiveGlobalBlocks(void);
KAPREL_WIN32_API int KaprelGlobalLocks(void);  // outstanding locks over all live blocks
KAPREL_WIN32_API int KaprelLiveGdiObjects(void);  // bitmaps and DIB sections, including those whose deletion waits for a deselect
KAPREL_WIN32_API int KaprelLiveDCs(void);  // screen contexts not released, memory contexts not deleted

// Bytes in use: the sizes of live global blocks, and the pixel rows of live
// bitmaps as Windows would hold them at their depth (each row padded to 4
// bytes). The peaks are the most in use at once, of each and of both
// together, since the last reset, which starts them from what is in use then.
KAPREL_WIN32_API int64_t KaprelGlobalBytes(void);
KAPREL_WIN32_API int64_t KaprelBitmapBytes(void);
KAPREL_WIN32_API int64_t KaprelPeakGlobalBytes(void);
KAPREL_WIN32_API int64_t KaprelPeakBitmapBytes(void);
KAPREL_WIN32_API int64_t KaprelPeakBytes(void);  // global and bitmap bytes together
KAPREL_WIN32_API void KaprelResetPeakBytes(void);

// The n-th call (1-based, counted from now) of the named function fails as
// Windows' own does; 0 clears. Named: GlobalAlloc, GlobalReAlloc, GlobalLock,
// GetDC, CreateCompatibleDC, CreateCompatibleBitmap, CreateDIBitmap,
// CreateDIBSection, SelectObject, BitBlt, PatBlt, GdiFlush, GetDIBits,
// StretchDIBits.
KAPREL_WIN32_API void KaprelFailMemoryGdiCall(const char *function, int n);
// The n-th call (1-based, counted from now) of GetDIBits that reads rows
// into a buffer reads one row fewer than asked and says so, as Windows may;
// 0 clears.
KAPREL_WIN32_API void KaprelShortenGetDIBits(int n);
// Calls of the named function since the library was loaded ("GetDIBits
// into a buffer": the calls of GetDIBits that read rows).
KAPREL_WIN32_API int KaprelMemoryGdiCalls(const char *function);

// Calls that break Windows' rules: an unknown or stale handle, an unlock
// without a lock, a block freed while locked, a context released twice...
// Windows answers them as it would; they are counted here as well.
KAPREL_WIN32_API int KaprelMemoryGdiMisuses(void);
KAPREL_WIN32_API const char *KaprelLastMemoryGdiMisuse(void);  // "" when none
KAPREL_WIN32_API void KaprelClearMemoryGdiMisuses(void);

// The screen's depth: 1, 8, 16, 24 or 32 bits per pixel (32 at start). A
// bitmap compatible with the screen keeps only what that depth can hold; at
// 8 bits and fewer, the nearest colour of the default palette. FALSE for any
// other depth.
KAPREL_WIN32_API BOOL KaprelSetScreenBitsPerPixel(int bits);
KAPREL_WIN32_API int KaprelScreenBitsPerPixel(void);

// --- module loading and debugger output ---------------------------------

// The directory GetSystemDirectoryA gives. At start it is the folder
// "system32" beside the subset's own library, as system32 holds kernel32 on
// Windows. Null makes the system directory one that cannot be had.
KAPREL_WIN32_API void KaprelSetSystemDirectory(const char *path);
KAPREL_WIN32_API void KaprelResetSystemDirectory(void);

// LoadLibraryA calls since the library was loaded, and the last file name
// asked for ("" when none).
KAPREL_WIN32_API int KaprelModuleLoadCalls(void);
KAPREL_WIN32_API const char *KaprelLastModuleLoadName(void);

// Each OutputDebugStringA call's text, in order, as a debugger receives them.
KAPREL_WIN32_API int KaprelDebugOutputCount(void);
KAPREL_WIN32_API const char *KaprelDebugOutput(int index);  // "" out of range
KAPREL_WIN32_API void KaprelClearDebugOutput(void);
#endif
