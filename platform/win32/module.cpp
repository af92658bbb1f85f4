// LoadLibraryA, GetProcAddress and FreeLibrary over the system's loader.
#include "platform/win32/win32_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace {

DWORD lastError = 0;

constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorProcNotFound = 127;
constexpr DWORD kErrorInvalidParameter = 87;

// Windows paths may use either separator; the system's loader wants '/'.
std::string systemPath(const char *name) {
    std::string path = name;
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string programFolder() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!fileName || !*fileName) {
        lastError = kErrorInvalidParameter;
        return nullptr;
    }
    std::string path = systemPath(fileName);
    // A bare name is looked for in the program's folder first, as Windows does.
    if (path.find('/') == std::string::npos) {
        std::string beside = programFolder() + "/" + path;
        if (access(beside.c_str(), F_OK) == 0) path = beside;
    }
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        lastError = kErrorModNotFound;
        return nullptr;
    }
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || !procName) {
        lastError = kErrorInvalidParameter;
        return nullptr;
    }
    void *address = dlsym(module, procName);
    if (!address) {
        lastError = kErrorProcNotFound;
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        lastError = kErrorInvalidParameter;
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}

DWORD GetLastError(void) { return lastError; }
