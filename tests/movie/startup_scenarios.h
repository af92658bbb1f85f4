// Start-up scenarios, each bracketed by "-- begin\n" and "-- end\n" in the
// debugger output so that a reader can take out just its lines. The program
// that runs them carries its own copy of the start-up (white-box).
#pragma once

#include <string>

namespace startup {

extern const char *const kBegin;
extern const char *const kEnd;

// "load" PATH: loads and unloads the library at PATH.
// "second-call": InitVellsPluginSupport once more.
// "unconstructed": InitVellsPluginSupport with the marker and flag as if
//   the static objects had never been constructed, then the marker's value.
// "long": DebugPrint of a text of 300 characters.
// "reload" PATH: twice, loads the library at PATH into the stand-in host,
//   calls a member that reaches QuickTime and unloads it, each time writing
//   the member's result and whether a QuickTime.qts is loaded; then the
//   references left on QuickTime.qts, each one dropped to count it.
// "reload-held" PATH: the same with QuickTime.qts beside the program loaded
//   by the host first, as a host that uses QuickTime holds it.
// False for a scenario it does not know.
bool Run(const std::string &scenario, const std::string &argument);

}  // namespace startup
