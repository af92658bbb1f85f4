// LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleHandleA and
// GetModuleFileNameA over the table of modules the program linked in, where
// the system has no loader (WASI). A module is found by its file name,
// whatever folder is asked for; it counts as loaded while its loads
// outnumber its frees, as on Windows. Its handle is where its record lies,
// which stays put as modules are added.
#include <strings.h>

#include <cstring>
#include <deque>
#include <string>

#include "platform/win32/linked_modules.h"
#include "platform/win32/internal.h"
#include "platform/win32/test_controls.h"
#include "platform/win32/win32_module.h"

namespace {

struct LinkedModule {
    std::string fileName;
    const KaprelModuleEntry *entries;
    int loads;
};

std::deque<LinkedModule> &linked() {
    static std::deque<LinkedModule> *modules = new std::deque<LinkedModule>;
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

HMODULE handleOf(LinkedModule &m) { return reinterpret_cast<HMODULE>(&m); }

LinkedModule *moduleOf(HMODULE module) {
    for (LinkedModule &m : linked())
        if (handleOf(m) == module) return &m;
    return nullptr;
}

}  // namespace

// A name, not a folder: a module is found by its file name alone.
std::string win32subset::DefaultSystemDirectory() { return "system32"; }

void KaprelLinkModule(const char *fileName, const KaprelModuleEntry *entries) {
    if (LinkedModule *m = find(fileName)) {
        m->entries = entries;
        return;
    }
    linked().push_back({fileName, entries, 0});
}

BOOL KaprelIsLinkedModule(const char *path) { return find(path) ? TRUE : FALSE; }

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (!win32subset::CountLoad(fileName)) return nullptr;
    LinkedModule *m = find(fileName);
    if (!m) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++m->loads;
    return handleOf(*m);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    LinkedModule *m = moduleOf(module);
    if (!m || !procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (const KaprelModuleEntry *e = m->entries; e->name; ++e)
        if (std::strcmp(e->name, procName) == 0) return e->address;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    LinkedModule *m = moduleOf(module);
    if (!m || m->loads <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    --m->loads;
    return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName) return nullptr;
    LinkedModule *m = find(moduleName);
    if (m && m->loads > 0) return handleOf(*m);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path;
    if (!module) {
        path = kProgramName;
    } else {
        LinkedModule *m = moduleOf(module);
        if (!m || m->loads <= 0) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = m->fileName;
    }
    return win32subset::GiveModulePath(path, fileName, size);
}
