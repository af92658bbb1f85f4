#include "host/plugin_entry.h"
#include "host/services.h"

#if defined(_WIN32)
#define KAPREL_EXPORT extern "C" __declspec(dllexport)
#else
#define KAPREL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// A library linked into one program with the others has its entry under a
// name of its own (KAPREL_LINKED_ENTRY), which the program's module table
// gives as its REALPluginMain.
#ifdef KAPREL_LINKED_ENTRY
#define KAPREL_ENTRY KAPREL_LINKED_ENTRY
#else
#define KAPREL_ENTRY REALPluginMain
#endif

// Called once by the host, before any registered routine.
KAPREL_EXPORT void KAPREL_ENTRY(host::Resolver resolver) {
    host::KeepResolver(resolver);
    host::RegisterPluginVersion(host::kPluginInterfaceVersion);
    host::PluginEntry();
}
