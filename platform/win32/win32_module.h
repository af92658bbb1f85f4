// Module loading: LoadLibraryA and friends over the system's own loader.
#pragma once

#include "platform/win32/win32_types.h"

#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L

KAPREL_WIN32_API HMODULE LoadLibraryA(LPCSTR fileName);
KAPREL_WIN32_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
KAPREL_WIN32_API BOOL FreeLibrary(HMODULE module);
KAPREL_WIN32_API DWORD GetLastError(void);
KAPREL_WIN32_API void SetLastError(DWORD error);

// A module already loaded, found by its file name (any case) or its full
// path; null for the program itself. Adds no reference.
KAPREL_WIN32_API HMODULE GetModuleHandleA(LPCSTR moduleName);
// The module's full path (null: the program's). When it does not fit, the
// first `size` characters without a terminator, the result `size` and
// ERROR_INSUFFICIENT_BUFFER, as Windows XP and Wine give it.
KAPREL_WIN32_API DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// The system directory's length when it fits with its terminator, else the
// size it needs (terminator included) and the buffer untouched; 0 when
// there is none.
KAPREL_WIN32_API UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
