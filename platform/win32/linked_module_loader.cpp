// LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleHandleA,
// GetModuleFileNameA and GetSystemDirectoryA over the table of modules the
// program linked in, where the system has no loader (WASI). A module is
// found by its file name, whatever folder is asked for; it counts as loaded
// while its loads outnumber its frees, as on Windows.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/linked_modules.h"
#include "platform/win32/test_controls.h"
#include "platform/win32/win32_module.h"

namespace {

DWORD lastError = 0;
int loadCalls = 0;

std::string &lastLoadName() {
    static std::string *name = new std::string;
    return *name;
}

struct LinkedModule {
    std::string fileName;
    const KaprelModuleEntry *entries;
    int loads;
};

std::vector<LinkedModule> &linked() {
    static std::vector<LinkedModule> *modules = new std::vector<LinkedModule>;
    return *modules;
}

// The program's own name; it has no folder.
const char kProgramName[] = "kaprel-host.wasm";

std::string baseName(const char *path) {
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

LinkedModule *find(const char *path) {
    if (!path) return nullptr;
    std::string wanted = baseName(path);
    for (LinkedModule &m : linked())
        if (strcasecmp(m.fileName.c_str(), wanted.c_str()) == 0) return &m;
    return nullptr;
}

HMODULE handleOf(LinkedModule &m) { return reinterpret_cast<HMODULE>(&m.entries); }

LinkedModule *moduleOf(HMODULE module) {
    for (LinkedModule &m : linked())
        if (handleOf(m) == module) return &m;
    return nullptr;
}

struct SystemDirectory {
    bool available = true;
    std::string path = "system32";
};

SystemDirectory &systemDirectory() {
    static SystemDirectory *directory = new SystemDirectory;
    return *directory;
}

}  // namespace

void KaprelLinkModule(const char *fileName, const KaprelModuleEntry *entries) {
    if (LinkedModule *m = find(fileName)) {
        m->entries = entries;
        return;
    }
    linked().push_back({fileName, entries, 0});
}

BOOL KaprelIsLinkedModule(const char *path) { return find(path) ? TRUE : FALSE; }

HMODULE LoadLibraryA(LPCSTR fileName) {
    ++loadCalls;
    lastLoadName() = fileName ? fileName : "";
    if (!fileName || !*fileName) {
        lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    LinkedModule *m = find(fileName);
    if (!m) {
        lastError = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    ++m->loads;
    return handleOf(*m);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    LinkedModule *m = moduleOf(module);
    if (!m || !procName) {
        lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    for (const KaprelModuleEntry *e = m->entries; e->name; ++e)
        if (std::strcmp(e->name, procName) == 0) return e->address;
    lastError = ERROR_PROC_NOT_FOUND;
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    LinkedModule *m = moduleOf(module);
    if (!m || m->loads <= 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    --m->loads;
    return TRUE;
}

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return nullptr;
    LinkedModule *m = find(moduleName);
    if (m && m->loads > 0) return handleOf(*m);
    lastError = ERROR_MOD_NOT_FOUND;
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (!module) {
        path = kProgramName;
    } else {
        LinkedModule *m = moduleOf(module);
        if (!m || m->loads <= 0) {
            lastError = ERROR_MOD_NOT_FOUND;
            return 0;
        }
        path = m->fileName;
    }
    if (!fileName && size > 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    if (size > 0) std::memcpy(fileName, path.data(), size);  // cut, without a terminator
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return size;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    const SystemDirectory &directory = systemDirectory();
    if (!directory.available) {
        lastError = ERROR_PATH_NOT_FOUND;
        return 0;
    }
    const std::string &path = directory.path;
    if (!buffer || path.size() >= size) return static_cast<UINT>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<UINT>(path.size());
}

void KaprelSetSystemDirectory(const char *path) {
    systemDirectory().available = path != nullptr;
    systemDirectory().path = path ? path : "";
}

void KaprelResetSystemDirectory(void) { systemDirectory() = SystemDirectory(); }

int KaprelModuleLoadCalls(void) { return loadCalls; }
const char *KaprelLastModuleLoadName(void) { return lastLoadName().c_str(); }
