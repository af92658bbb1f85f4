// The definition records as this host reads them (its own definitions).
#pragma once

#include <cstdint>

namespace rbhost {

struct RBMethodRecord {
    void *routine;
    intptr_t reserved;
    const char *declaration;
};

struct RBPropertyRecord {
    intptr_t reserved0;
    const char *name;
    const char *type;
    intptr_t reserved1;
    void *getter;
    void *setter;
    intptr_t reserved2[4];
};

struct RBClassRecord {
    int32_t version;
    const char *name;
    intptr_t reserved0;
    int32_t dataSize;
    int32_t dataOffset;
    intptr_t reserved1[2];
    RBPropertyRecord *properties;
    int32_t propertyCount;
    RBMethodRecord *methods;
    int32_t methodCount;
    intptr_t reserved2[7];
};

struct RBStringObject {
    intptr_t word0;
    unsigned char *buffer;
    intptr_t word2;
    int32_t length;
};

}  // namespace rbhost
