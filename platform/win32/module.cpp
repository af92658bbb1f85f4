// LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleHandleA and
// GetModuleFileNameA over the system's loader.
#include "platform/win32/internal.h"
#include "platform/win32/test_controls.h"
#include "platform/win32/win32_module.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Windows paths may use either separator; the system's loader wants '/'.
std::string systemPath(const char *name) {
    std::string path = name;
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string folderOf(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string baseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string programPath() {
    char buffer[4096];
    // readlink writes no terminator, so the string is built from the returned length. A failed
    // read gives an empty path.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string thisLibraryFolder() {
    Dl_info info;
    // Looks up which loaded object contains this file's own function, so the folder is that of the
    // library, or of the program if linked into it.
    if (!dladdr(reinterpret_cast<void *>(&GetSystemDirectoryA), &info) || !info.dli_fname) return {};
    return folderOf(info.dli_fname);
}

// The paths of every object the loader holds, the program's as "".
int collectPath(struct dl_phdr_info *info, size_t, void *data) {
    static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

struct Loaded {
    HMODULE module = nullptr;
    std::string path;
};

// Each loaded object with the handle dlopen gives for it. The handle is
// taken with RTLD_NOLOAD and the reference that adds is dropped at once.
std::vector<Loaded> loadedModules() {
    // Paths are gathered first and opened after the walk, so that dlopen is not called from inside
    // the loader's iteration callback.
    std::vector<std::string> paths;
    dl_iterate_phdr(&collectPath, &paths);
    std::vector<Loaded> modules;
    for (const std::string &path : paths) {
        if (path.empty()) {
            modules.push_back({static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW)), programPath()});
            continue;
        }
        void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) continue;  // the vDSO and the like
        // Listing must not keep a library loaded. The handle stays usable for comparison as long
        // as its real owner holds the object.
        dlclose(handle);
        modules.push_back({static_cast<HMODULE>(handle), path});
    }
    return modules;
}

}  // namespace

// Beside the subset's own file, as the tests' QuickTime.qts is.
std::string win32subset::DefaultSystemDirectory() { return thisLibraryFolder() + "/system32"; }

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!win32subset::CountLoad(fileName)) return nullptr;
    std::string path = systemPath(fileName);
    // A bare name is looked for in the program's folder first, as Windows does.
    if (path.find('/') == std::string::npos) {
        std::string beside = folderOf(programPath()) + "/" + path;
        if (access(beside.c_str(), F_OK) == 0) path = beside;
    }
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void *address = dlsym(module, procName);
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return static_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
    std::string wanted = systemPath(moduleName);
    bool byPath = wanted.find('/') != std::string::npos;
    for (const Loaded &m : loadedModules()) {
        bool same = byPath ? m.path == wanted : strcasecmp(baseName(m.path).c_str(), wanted.c_str()) == 0;
        if (same) return m.module;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (!module) {
        path = programPath();
    } else {
        for (const Loaded &m : loadedModules())
            if (m.module == module) path = m.path;
        if (path.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
    }
    return win32subset::GiveModulePath(path, fileName, size);
}
