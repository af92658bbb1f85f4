#include "tools/kaprel-host/plugins.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lang {

std::string ToolFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n < MAX_PATH ? n : 0);
    size_t slash = path.find_last_of("\\/");
#else
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

namespace {

bool Exists(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

std::vector<std::string> LibrariesBesideTool() {
#ifdef _WIN32
    const char *suffix = ".dll";
#else
    const char *suffix = ".so";
#endif
    std::vector<std::string> found;
    for (const char *name : {"KaprelText", "KaprelSurface", "KaprelMovie"}) {
        std::string path = ToolFolder() + name + suffix;
        if (Exists(path)) found.push_back(path);
    }
    return found;
}

}  // namespace lang
