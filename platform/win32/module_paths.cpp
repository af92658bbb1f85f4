// What the two loaders (the system's, module.cpp, and the table of linked
// modules, linked_module_loader.cpp) do alike: the count of loads, the last
// error, a path handed out as GetModuleFileNameA hands it out, and the
// system directory.
#include <cstring>
#include <string>

#include "platform/win32/internal.h"
#include "platform/win32/test_controls.h"
#include "platform/win32/win32_module.h"

namespace {

// One value for the whole process; the calls below that succeed leave it as it was.
DWORD lastError = 0;
int loadCalls = 0;

std::string &lastLoadName() {
    // Never deleted, so the name can still be read while other statics are destroyed at exit.
    static std::string *name = new std::string;
    return *name;
}

// The default path is worked out at each construction, so a reset asks for it afresh.
struct SystemDirectory {
    bool available = true;
    std::string path = win32subset::DefaultSystemDirectory();
};

SystemDirectory &systemDirectory() {
    static SystemDirectory *directory = new SystemDirectory;
    return *directory;
}

}  // namespace

namespace win32subset {

bool CountLoad(const char *fileName) {
    // Counted and recorded before the check, so a refused null or empty name counts too, noted as
    // "".
    ++loadCalls;
    lastLoadName() = fileName ? fileName : "";
    if (fileName && *fileName) return true;
    lastError = ERROR_INVALID_PARAMETER;
    return false;
}

DWORD GiveModulePath(const std::string &path, LPSTR fileName, DWORD size) {
    if (!fileName && size > 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    // Strictly less, to leave room for the terminator: a path of 10 characters needs size 11,
    // while size 10 takes the cut below and returns 10. A null buffer gets here only with size 0,
    // which never passes this test.
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    if (size > 0) std::memcpy(fileName, path.data(), size);  // cut, without a terminator
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return size;
}

}  // namespace win32subset

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    const SystemDirectory &directory = systemDirectory();
    if (!directory.available) {
        lastError = ERROR_PATH_NOT_FOUND;
        return 0;
    }
    const std::string &path = directory.path;
    // For 10 characters, size 11 copies and returns 10, but size 10 returns 11, so a result below
    // size means success.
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
// The pointer holds only until the next load changes the name.
const char *KaprelLastModuleLoadName(void) { return lastLoadName().c_str(); }
