// What the subset's parts share among themselves: the planned failures, the
// record of misuses, the bytes in use of global memory and GDI, and what the
// loaders answer alike.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win32_types.h"

namespace win32subset {

// Counts a call of the function and tells whether a planned failure strikes it.
bool CallFails(const char *function);
void NoteMisuse(const std::string &what);

// Bytes coming into use (delta above 0) or going out of it, for the peaks.
enum class Pool { Global, Bitmap };
void CountBytes(Pool pool, int64_t delta);

// Counts a LoadLibraryA call; false, with ERROR_INVALID_PARAMETER, for no
// name.
bool CountLoad(const char *fileName);
// The loader's system directory before a test sets another.
std::string DefaultSystemDirectory();
// A module's path into the caller's buffer, as GetModuleFileNameA gives it:
// when it does not fit, cut to `size` characters without a terminator,
// with ERROR_INSUFFICIENT_BUFFER.
DWORD GiveModulePath(const std::string &path, LPSTR fileName, DWORD size);

}  // namespace win32subset
