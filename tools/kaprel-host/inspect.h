#pragma once

#include <ostream>
#include <string>

// Prints what a loaded library registered: version, classes and extensions
// with their properties and methods, global methods, each declaration as
// registered.
void PrintInterface(std::ostream &out, const std::string &library);

// The same as Markdown: "## Library", then a "### " heading per class,
// extension and the global methods, and one "- `declaration`" line per
// property ("- `Name As Type`") and method.
void PrintInterfaceMarkdown(std::ostream &out, const std::string &library);
