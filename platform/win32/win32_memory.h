// Global memory: movable blocks with a lock count.
#pragma once

#include "platform/win32/win32_types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000

// Only movable blocks exist here; a handle is never the block's address.
KAPREL_WIN32_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
KAPREL_WIN32_API HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
KAPREL_WIN32_API HGLOBAL GlobalFree(HGLOBAL memory);
KAPREL_WIN32_API LPVOID GlobalLock(HGLOBAL memory);
KAPREL_WIN32_API BOOL GlobalUnlock(HGLOBAL memory);
KAPREL_WIN32_API SIZE_T GlobalSize(HGLOBAL memory);
KAPREL_WIN32_API UINT GlobalFlags(HGLOBAL memory);
