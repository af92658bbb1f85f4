// Finding and loading the libraries a program runs against.
#pragma once

#include <string>
#include <vector>

namespace lang {

// The folder of this program, with its separator.
std::string ToolFolder();

// The Kaprel libraries built beside this tool (KaprelText, KaprelSurface,
// KaprelMovie, with the platform's suffix), those that exist.
std::vector<std::string> LibrariesBesideTool();

}  // namespace lang
