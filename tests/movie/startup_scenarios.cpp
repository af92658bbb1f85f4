#include "tests/movie/startup_scenarios.h"

#include <cstdio>

#include "contracts/quicktime_dispatch.h"
#include "movie/debug_print.h"
#include "movie/startup.h"
#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"
#include "tests/support/argument_slots.h"

namespace startup {

namespace {

void Line(const char *format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    OutputDebugStringA(text);
}

// A Movie without a QuickTime movie gets QuickTime's paramErr (-50) from
// PutMovieOnScrap once QuickTime is bound, -2095 while it is not;
// kpl_SaveAsMovie refuses it with -50 before it asks for QuickTime.
void LoadCallUnload(const std::string &path) {
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(path);
    void *scrap = rbhost::FindMember("Movie", "PutMovieOnScrap( flag as integer ) as integer");
    void *save = rbhost::FindMember("FolderItem", "kpl_SaveAsMovie( m As Movie ) as Integer");
    void *movie = rbhost::NewMovie(nullptr);
    void *item = rbhost::NewFolderItem("never-written.mov");
    // A member missing from the registry gives 1, which cannot be mistaken for the -50 or -2095 of
    // a real call.
    int scrapped = scrap ? kt::CallInSlots<int32_t, void *, int32_t>(scrap, movie, 0) : 1;
    int saved = save ? kt::CallInSlots<int32_t, void *, void *>(save, item, movie) : 1;
    rbhost::Release(item);
    rbhost::Release(movie);
    Line("PutMovieOnScrap %d\n", scrapped);
    Line("kpl_SaveAsMovie %d\n", saved);
    rbhost::UnloadPlugin(library);
    rbhost::ClearRegistry();
    Line("QuickTime.qts loaded %d\n", GetModuleHandleA(QT_MODULE_NAME) != nullptr);
}

int DropQuickTimeReferences() {
    int n = 0;
    // GetModuleHandleA adds no reference, so each FreeLibrary drops one that was already there:
    // with one left, the first pass frees it, the second finds null, and n is 1. The cap of 100
    // ends the loop if the module never goes away.
    for (HMODULE module; n < 100 && (module = GetModuleHandleA(QT_MODULE_NAME)) != nullptr; ++n) FreeLibrary(module);
    return n;
}

bool Reload(const std::string &path, bool hostHoldsQuickTime) {
    // The handle is not kept, as DropQuickTimeReferences later counts and drops this reference.
    if (hostHoldsQuickTime && !LoadLibraryA((rbhost::ProgramFolder() + QT_MODULE_NAME).c_str())) return false;
    LoadCallUnload(path);
    // Nothing is dropped between the rounds, so a reference added by the second load would show in
    // the final count.
    LoadCallUnload(path);
    Line("QuickTime.qts references %d\n", DropQuickTimeReferences());
    return true;
}

}  // namespace

const char *const kBegin = "-- begin\n";
const char *const kEnd = "-- end\n";

bool Run(const std::string &scenario, const std::string &argument) {
    bool known = true;
    OutputDebugStringA(kBegin);
    if (scenario == "load") {
        HMODULE library = LoadLibraryA(argument.c_str());
        if (library) FreeLibrary(library);
        known = library != nullptr;
    } else if (scenario == "second-call") {
        movie::InitVellsPluginSupport();
    } else if (scenario == "unconstructed") {
        // Both must be reset before the call, because start-up has already run in this process.
        movie::globalsMarker = 0;
        movie::supportInitialised = false;
        movie::InitVellsPluginSupport();
        movie::DebugPrint("marker %08X\n", static_cast<unsigned>(movie::globalsMarker));
    } else if (scenario == "reload" || scenario == "reload-held") {
        known = Reload(argument, scenario == "reload-held");
    } else if (scenario == "long") {
        movie::DebugPrint("%s", std::string(300, 'x').c_str());
    } else {
        known = false;
    }
    OutputDebugStringA(kEnd);
    return known;
}

}  // namespace startup
