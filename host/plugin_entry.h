// What each library supplies to the shared entry.
#pragma once

#include <cstdint>

#include "host/binding.h"

namespace host {
KAPREL_BINDING_BEGIN

// The interface version the library registers: 3 for KaprelText, 5 otherwise.
extern const int32_t kPluginInterfaceVersion;

// Hands the library's definition records to the host.
void PluginEntry();

KAPREL_BINDING_END
}  // namespace host
