// Where the system loads no modules (WASI), the program links them in and
// names them here before its first LoadLibraryA; the loader calls then find
// them in this table by file name. Only the playground for the browser uses
// it.
#pragma once

#include "platform/win32/win32_types.h"

struct KaprelModuleEntry {
    const char *name;  // as GetProcAddress asks for it
    FARPROC address;
};

// A module of that file name (any case, with or without a folder), its
// entries ending with a null name. The table is kept, not copied.
KAPREL_WIN32_API void KaprelLinkModule(const char *fileName, const KaprelModuleEntry *entries);
// Whether a module of the path's file name is linked in.
KAPREL_WIN32_API BOOL KaprelIsLinkedModule(const char *path);
