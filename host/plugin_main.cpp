#include "host/plugin_entry.h"
#include "host/services.h"

#if defined(_WIN32)
#define KAPREL_EXPORT extern "C" __declspec(dllexport)
#else
#define KAPREL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Called once by the host, before any registered routine.
KAPREL_EXPORT void REALPluginMain(host::Resolver resolver) {
    host::KeepResolver(resolver);
    host::RegisterPluginVersion(kPluginInterfaceVersion);
    PluginEntry();
}
