// What global memory and GDI share inside the subset: planned failures and
// the record of misuses.
#pragma once

#include <cstdint>
#include <string>

namespace win32subset {

// Counts a call of the function and tells whether a planned failure strikes it.
bool CallFails(const char *function);
void NoteMisuse(const std::string &what);

// Bytes coming into use (delta above 0) or going out of it, for the peaks.
enum class Pool { Global, Bitmap };
void CountBytes(Pool pool, int64_t delta);

}  // namespace win32subset
