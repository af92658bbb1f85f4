#include "movie/startup.h"

#include "movie/debug_print.h"
#include "platform/win32/win32.h"

namespace movie {

uint32_t globalsMarker = 0;
bool supportInitialised = false;

namespace {

// The library's static state is this object alone; everything else is
// constant-initialised.
void ConstructGlobals() {
    OutputDebugStringA("[Vell's Plugin Starter] constructing globalsInitTracerObj\n");
    globalsMarker = kGlobalsMarker;
    InitVellsPluginSupport();
    PluginInit();
}

struct GlobalsInitTracer {
    GlobalsInitTracer() { ConstructGlobals(); }
    ~GlobalsInitTracer() {
        OutputDebugStringA("[Vell's Plugin Starter] destructing globalsInitTracerObj\n");
        PluginExit();
    }
};

GlobalsInitTracer globalsInitTracerObj;

}  // namespace

void InitVellsPluginSupport() {
    if (supportInitialised) return;
    OutputDebugStringA("[Vell's Plugin Starter] InitVellsPluginSupport called\n");
    supportInitialised = true;
    if (globalsMarker != kGlobalsMarker) {
        OutputDebugStringA("[Vell's Plugin Starter] Error: Globals did not get instantiated as expected.\n");
        // Construct what the marker vouches for, not the runtime's whole
        // initialiser table: that would build every other static again.
        ConstructGlobals();
    }
}

void PluginInit() { DebugPrint("PluginInit called\n"); }

void PluginExit() { DebugPrint("PluginExit called\n"); }

}  // namespace movie
