// The definition records as this host reads them (its own definitions).
#pragma once

#include <cstddef>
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
#if UINTPTR_MAX == UINT64_MAX
    int32_t padding;  // never read by a plug-in; the host leaves garbage in it
#endif
};

// The records the picture services take.
struct RBPictureDescription {
    int32_t hostWord0, hostWord1;
    int32_t width, height;
};

struct RBRect16 {
    int16_t top, left, bottom, right;
};

// The sizes and offsets this host reads at, written out for each address
// size: a field of the wrong width would otherwise agree with a plug-in's.
#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(RBMethodRecord) == 24, "RBMethodRecord is 24 bytes");
static_assert(offsetof(RBMethodRecord, declaration) == 16, "RBMethodRecord::declaration at 16");
static_assert(sizeof(RBPropertyRecord) == 80, "RBPropertyRecord is 80 bytes");
static_assert(offsetof(RBPropertyRecord, name) == 8, "RBPropertyRecord::name at 8");
static_assert(offsetof(RBPropertyRecord, type) == 16, "RBPropertyRecord::type at 16");
static_assert(offsetof(RBPropertyRecord, getter) == 32, "RBPropertyRecord::getter at 32");
static_assert(offsetof(RBPropertyRecord, setter) == 40, "RBPropertyRecord::setter at 40");
static_assert(sizeof(RBClassRecord) == 136, "RBClassRecord is 136 bytes");
static_assert(offsetof(RBClassRecord, name) == 8, "RBClassRecord::name at 8");
static_assert(offsetof(RBClassRecord, dataSize) == 24, "RBClassRecord::dataSize at 24");
static_assert(offsetof(RBClassRecord, dataOffset) == 28, "RBClassRecord::dataOffset at 28");
static_assert(offsetof(RBClassRecord, properties) == 48, "RBClassRecord::properties at 48");
static_assert(offsetof(RBClassRecord, propertyCount) == 56, "RBClassRecord::propertyCount at 56");
static_assert(offsetof(RBClassRecord, methods) == 64, "RBClassRecord::methods at 64");
static_assert(offsetof(RBClassRecord, methodCount) == 72, "RBClassRecord::methodCount at 72");
static_assert(sizeof(RBStringObject) == 32, "RBStringObject is 32 bytes");
static_assert(offsetof(RBStringObject, buffer) == 8, "RBStringObject::buffer at 8");
static_assert(offsetof(RBStringObject, length) == 24, "RBStringObject::length at 24");
#elif UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(RBMethodRecord) == 12, "RBMethodRecord is 12 bytes");
static_assert(offsetof(RBMethodRecord, declaration) == 8, "RBMethodRecord::declaration at 8");
static_assert(sizeof(RBPropertyRecord) == 40, "RBPropertyRecord is 40 bytes");
static_assert(offsetof(RBPropertyRecord, name) == 4, "RBPropertyRecord::name at 4");
static_assert(offsetof(RBPropertyRecord, type) == 8, "RBPropertyRecord::type at 8");
static_assert(offsetof(RBPropertyRecord, getter) == 16, "RBPropertyRecord::getter at 16");
static_assert(offsetof(RBPropertyRecord, setter) == 20, "RBPropertyRecord::setter at 20");
static_assert(sizeof(RBClassRecord) == 72, "RBClassRecord is 72 bytes");
static_assert(offsetof(RBClassRecord, name) == 4, "RBClassRecord::name at 4");
static_assert(offsetof(RBClassRecord, dataSize) == 12, "RBClassRecord::dataSize at 12");
static_assert(offsetof(RBClassRecord, dataOffset) == 16, "RBClassRecord::dataOffset at 16");
static_assert(offsetof(RBClassRecord, properties) == 28, "RBClassRecord::properties at 28");
static_assert(offsetof(RBClassRecord, propertyCount) == 32, "RBClassRecord::propertyCount at 32");
static_assert(offsetof(RBClassRecord, methods) == 36, "RBClassRecord::methods at 36");
static_assert(offsetof(RBClassRecord, methodCount) == 40, "RBClassRecord::methodCount at 40");
static_assert(sizeof(RBStringObject) == 16, "RBStringObject is 16 bytes");
static_assert(offsetof(RBStringObject, buffer) == 4, "RBStringObject::buffer at 4");
static_assert(offsetof(RBStringObject, length) == 12, "RBStringObject::length at 12");
#else
#error "a host of 32-bit or 64-bit addresses"
#endif
static_assert(sizeof(RBPictureDescription) == 16, "RBPictureDescription is 16 bytes");
static_assert(offsetof(RBPictureDescription, width) == 8, "RBPictureDescription::width at 8");
static_assert(offsetof(RBPictureDescription, height) == 12, "RBPictureDescription::height at 12");
static_assert(sizeof(RBRect16) == 8, "RBRect16 is 8 bytes");
static_assert(offsetof(RBRect16, left) == 2, "RBRect16::left at 2");
static_assert(offsetof(RBRect16, bottom) == 4, "RBRect16::bottom at 4");
static_assert(offsetof(RBRect16, right) == 6, "RBRect16::right at 6");

}  // namespace rbhost
