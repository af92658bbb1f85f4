// What global memory and GDI share inside the subset: planned failures and
// the record of misuses.
#pragma once

#include <string>

namespace win32subset {

// Counts a call of the function and tells whether a planned failure strikes it.
bool CallFails(const char *function);
void NoteMisuse(const std::string &what);

}  // namespace win32subset
