// What the subset's parts share among themselves: the planned failures, the
// record of misuses and the bytes in use of global memory and GDI.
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
