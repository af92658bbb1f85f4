#include "tools/kaprel-host/plugins.h"

#include <cstdio>

#include "tools/kaprel-host/files.h"

namespace lang {

#ifdef _WIN32
const char kSuffix[] = ".dll";
#else
const char kSuffix[] = ".so";
#endif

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
    std::vector<std::string> found;
    for (const char *name : {"KaprelText", "KaprelSurface", "KaprelMovie"}) {
        std::string path = ToolFolder() + name + kSuffix;
        if (Exists(path)) found.push_back(path);
    }
    return found;
}

rbhost::LoadedLibrary LoadNamedLibrary(const std::string &argument) {
    rbhost::LoadedLibrary missing;
    bool byName = argument.find_first_of("/\\") == std::string::npos;
    std::string file = byName && argument.find('.') == std::string::npos ? argument + kSuffix : argument;
    std::string path = byName ? ToolFolder() + file : argument;
    if (IsFolder(path)) {
        missing.problem = "it is a folder";
        return missing;
    }
    if (!Exists(path)) {
        missing.problem = byName ? "there is no " + file + " beside kaprel-host (in " + ToolFolder() + ")"
                                 : "there is no such file";
        return missing;
    }
    return rbhost::LoadPlugin(path);
}

}  // namespace lang
