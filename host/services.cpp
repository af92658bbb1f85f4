/*
 * Keeps the resolver, which the entry must store first because RegisterPluginVersion already finds
 * its address through LookUp.
 */
#include "host/services.h"

namespace host {
KAPREL_BINDING_BEGIN

namespace {
Resolver keptResolver = nullptr;
}

void KeepResolver(Resolver resolver) { keptResolver = resolver; }

void *LookUp(const char *serviceName) {
    return keptResolver ? keptResolver(serviceName) : nullptr;
}

KAPREL_BINDING_END
}  // namespace host
