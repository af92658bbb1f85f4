#include "tools/kaprel-host/plugins.h"

#include <cstdio>

#include "platform/rbhost/rbhost.h"

namespace lang {

std::string ToolFolder() { return rbhost::ProgramFolder(); }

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
