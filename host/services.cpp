/*
 * Holds the one resolver pointer that KeepResolver overwrites and LookUp reads.
 */
#include "host/services.h"

namespace host {

namespace {
Resolver keptResolver = nullptr;
}

void KeepResolver(Resolver resolver) { keptResolver = resolver; }

void *LookUp(const char *serviceName) {
    return keptResolver ? keptResolver(serviceName) : nullptr;
}

}  // namespace host
