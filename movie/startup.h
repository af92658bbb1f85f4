// What KaprelMovie does by itself when Windows loads and unloads it.
// Loading constructs globalsInitTracerObj, which writes its line, sets the
// marker word, runs InitVellsPluginSupport and PluginInit; unloading
// destroys it, which writes its line and runs PluginExit.
#pragma once

#include <cstdint>

namespace movie {

constexpr uint32_t kGlobalsMarker = 0x3C6F6B3E;

// Set by globalsInitTracerObj's constructor: the static objects exist.
extern uint32_t globalsMarker;
// Set by the first InitVellsPluginSupport.
extern bool supportInitialised;

// Once per load: its line, then, if the marker says the static objects
// were never constructed, an error line and their construction now.
void InitVellsPluginSupport();
void PluginInit();
// Its line, and nothing released: it runs while Windows unloads the library,
// under the loader lock, so a QuickTime module the library loaded stays.
void PluginExit();

}  // namespace movie
