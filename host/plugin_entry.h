// What each library supplies to the shared entry.
#pragma once

#include <cstdint>

// The interface version the library registers: 3 for KaprelText, 5 otherwise.
extern const int32_t kPluginInterfaceVersion;

// Hands the library's definition records to the host.
void PluginEntry();
