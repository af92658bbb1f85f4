// Opens a built library through the platform's loader and calls its
// REALPluginMain with this host's resolver.
#include "platform/rbhost/internal.h"
#include "platform/win32/win32.h"

namespace rbhost {

namespace {

typedef void (*PluginMain)(void *(*resolver)(const char *));

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

std::string BaseName(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string ProgramFolder() {
    char buffer[4096];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    std::string path(buffer, n < sizeof buffer ? n : 0);
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") + kSeparator : path.substr(0, slash + 1);
}

LoadedLibrary LoadPlugin(const std::string &path) {
    LoadedLibrary library;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) return library;
    FARPROC entry = GetProcAddress(module, "REALPluginMain");
    if (!entry) {
        FreeLibrary(module);
        return library;
    }
    library.module = module;
    library.name = BaseName(path);
    BeginLibrary(library.name);
    reinterpret_cast<PluginMain>(reinterpret_cast<void *>(entry))(&Resolve);
    return library;
}

void UnloadPlugin(LoadedLibrary &library) {
    if (library.module) FreeLibrary(static_cast<HMODULE>(library.module));
    library.module = nullptr;
}

}  // namespace rbhost
