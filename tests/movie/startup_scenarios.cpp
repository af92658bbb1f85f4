#include "tests/movie/startup_scenarios.h"

#include "movie/debug_print.h"
#include "movie/startup.h"
#include "platform/win32/win32.h"

namespace startup {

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
        movie::globalsMarker = 0;
        movie::supportInitialised = false;
        movie::InitVellsPluginSupport();
        movie::DebugPrint("marker %08X\n", static_cast<unsigned>(movie::globalsMarker));
    } else if (scenario == "long") {
        movie::DebugPrint("%s", std::string(300, 'x').c_str());
    } else {
        known = false;
    }
    OutputDebugStringA(kEnd);
    return known;
}

}  // namespace startup
