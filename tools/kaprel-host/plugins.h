// Finding and loading the libraries a program runs against.
#pragma once

#include <string>
#include <vector>

namespace lang {

// The Kaprel libraries built beside this tool (KaprelText, KaprelSurface,
// KaprelMovie, with the platform's suffix), those that exist.
std::vector<std::string> LibrariesBesideTool();

}  // namespace lang
