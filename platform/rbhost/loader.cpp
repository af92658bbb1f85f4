// Opens a built library through the platform's loader and calls its
// REALPluginMain with this host's resolver.
#include <map>

#include "platform/rbhost/internal.h"
#include "platform/win32/win32.h"

#if !defined(_WIN32) && !defined(__wasi__)
#include <dlfcn.h>
#endif

namespace rbhost {

namespace {

typedef void (*PluginMain)(void *(*resolver)(const char *));

// Loads of each module not yet matched by an unload: at none the module is
// gone, and the definition records in it with it.
std::map<const void *, int> &loads() {
    static std::map<const void *, int> n;
    return n;
}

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

// What the system said about the load of `path` that just failed.
std::string LoadFailure(const std::string &path) {
#ifdef _WIN32
    DWORD code = GetLastError();
    char *text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = text ? text : "";
    LocalFree(text);
    size_t insert = message.find("%1");  // the module, in some of the messages
    if (insert != std::string::npos) message.replace(insert, 2, path);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message + " (error " + std::to_string(code) + ")";
#elif defined(__wasi__)
    (void)path;
    return "no library of that name is linked into this program";
#else
    // The Win32 subset loads through dlopen, whose message says more than
    // ERROR_MOD_NOT_FOUND.
    (void)path;  // dlerror names it
    const char *text = dlerror();
    return text ? text : "the system's loader refused it";
#endif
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
    if (!module) {
        library.problem = LoadFailure(path);
        return library;
    }
    FARPROC entry = GetProcAddress(module, "REALPluginMain");
    if (!entry) {
        FreeLibrary(module);
        library.problem = "not a plug-in: it has no REALPluginMain";
        return library;
    }
    library.module = module;
    library.name = BaseName(path);
    ++loads()[module];
    BeginLibrary(library.name, module);
    reinterpret_cast<PluginMain>(reinterpret_cast<void *>(entry))(&Resolve);
    return library;
}

void UnloadPlugin(LoadedLibrary &library) {
    if (!library.module) return;
    if (--loads()[library.module] <= 0) {
        loads().erase(library.module);
        ForgetRecordsOf(library.module);
    }
    FreeLibrary(static_cast<HMODULE>(library.module));
    library.module = nullptr;
}

}  // namespace rbhost
