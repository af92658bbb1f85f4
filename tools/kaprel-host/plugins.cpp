/*
 * Locates plug-in libraries as files and hands a named one to rbhost for loading. A bare name is
 * sought in the tool's own folder, anything with a separator is taken as a path. The same list of
 * names drives both the search beside the tool and the note on what is absent, which compares it
 * with the libraries rbhost reports as loaded.
 */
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

// Tests by opening for reading, so a file that cannot be read counts as absent.
bool Exists(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

const char *const kLibraries[] = {"KaprelText", "KaprelSurface", "KaprelMovie"};

std::vector<std::string> LibrariesBesideTool() {
    std::vector<std::string> found;
    for (const char *name : kLibraries) {
        std::string path = ToolFolder() + name + kSuffix;
        if (Exists(path)) found.push_back(path);
    }
    return found;
}

std::string AbsentLibrariesNote() {
    std::string note;
    for (const std::string name : kLibraries) {
        bool loaded = false;
        for (const rbhost::Library &library : rbhost::Libraries()) loaded = loaded || library.name == name;
        if (loaded) continue;
        std::string why = Exists(ToolFolder() + name + kSuffix) ? "--library leaves it out"
                                                                 : "there is no " + name + kSuffix + " beside kaprel-host";
#ifdef _WIN64
        // Replaces the reason just worked out, so it must come after it.
        if (name == "KaprelMovie")
            why = "there is none for 64-bit Windows, as QuickTime for Windows is 32-bit only; "
                  "movie programs run in the Linux playground";
#endif
        // The first entry opens the parenthesis and later ones follow a semicolon; an empty note
        // therefore has nothing to close.
        note += (note.empty() ? " (" : "; ") + name + " is not loaded: " + why;
    }
    return note.empty() ? note : note + ")";
}

namespace {

bool ByName(const std::string &argument) { return argument.find_first_of("/\\") == std::string::npos; }

std::string FileOf(const std::string &argument) {
    return ByName(argument) && argument.find('.') == std::string::npos ? argument + kSuffix : argument;
}

}  // namespace

std::string NamedLibraryPath(const std::string &argument) {
    return ByName(argument) ? ToolFolder() + FileOf(argument) : argument;
}

rbhost::LoadedLibrary LoadNamedLibrary(const std::string &argument) {
    rbhost::LoadedLibrary missing;
    bool byName = ByName(argument);
    std::string file = FileOf(argument);
    std::string path = NamedLibraryPath(argument);
    // Comes before Exists because on Linux fopen can open a folder for reading, which would then
    // pass as a file.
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
