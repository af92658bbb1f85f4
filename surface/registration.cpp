// KaprelSurface's interface. Its classes and methods join the host here, in
// the order they are declared to it.
#include "host/plugin_entry.h"

const int32_t kPluginInterfaceVersion = 5;

void PluginEntry() {}
