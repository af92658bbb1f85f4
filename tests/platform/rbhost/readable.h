// Whether a byte of this process may be read, asked without reading it.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kt {

inline bool Readable(const void *p) {
#ifdef _WIN32
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(p, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT) return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (info.Protect & readable) != 0 && (info.Protect & PAGE_GUARD) == 0;
#else
    // The system reads the byte for the pipe and says EFAULT where it cannot.
    int ends[2];
    if (pipe(ends) != 0) return false;
    bool read = write(ends[1], p, 1) == 1;
    close(ends[0]);
    close(ends[1]);
    return read;
#endif
}

}  // namespace kt
