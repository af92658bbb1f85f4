// Module loading: LoadLibraryA and friends over the system's own loader.
#pragma once

#include "platform/win32/win32_types.h"

KAPREL_WIN32_API HMODULE LoadLibraryA(LPCSTR fileName);
KAPREL_WIN32_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
KAPREL_WIN32_API BOOL FreeLibrary(HMODULE module);
KAPREL_WIN32_API DWORD GetLastError(void);
