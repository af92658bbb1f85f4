// Test controls of module loading and debugger output.
#pragma once

#include "platform/win32/win32_types.h"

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
