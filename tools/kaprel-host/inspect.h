#pragma once

#include <ostream>
#include <string>

// Prints what the loaded libraries registered: version, classes and
// extensions with their properties and methods, global methods.
void PrintInterface(std::ostream &out, const std::string &library);
