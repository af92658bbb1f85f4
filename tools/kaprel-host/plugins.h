// Finding and loading the libraries a program runs against.
#pragma once

#include <string>
#include <vector>

#include "platform/rbhost/rbhost.h"

namespace lang {

// The folder of this program, with its separator.
std::string ToolFolder();

// The Kaprel libraries built beside this tool (KaprelText, KaprelSurface,
// KaprelMovie, with the platform's suffix), those that exist.
std::vector<std::string> LibrariesBesideTool();

// The Kaprel library that registers a name: a global method or class (owner
// ""), or a member it adds to the host's class `owner`; "" for none.
std::string RegisteringLibrary(const std::string &owner, const std::string &name);

// Why a name the program uses may be unknown: the Kaprel library that would
// register it when this run has not loaded it, with the reason, as
// " (KaprelMovie is not loaded: ...)"; "" for any other name.
std::string AbsentLibrariesNote(const std::string &owner, const std::string &name);

// The file a library named on the command line is (see LoadNamedLibrary).
std::string NamedLibraryPath(const std::string &argument);

// Loads a library named on the command line: a path (with a separator) as
// it is, a bare name (KaprelText, KaprelText.dll) beside this tool, with the
// platform's suffix when it has none. When it does not load, its problem says
// why: no such file, a Windows library of the other bitness (and the
// playground that loads it), not a plug-in, or the system's message.
rbhost::LoadedLibrary LoadNamedLibrary(const std::string &argument);

}  // namespace lang
