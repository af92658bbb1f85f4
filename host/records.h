// The definition records through which a library declares its interface.
// Class records stay writable: the host enters the class-data offset.
#pragma once

#include <cstddef>
#include <cstdint>

// Three pointer-sized words without padding, 24 or 12 bytes. The same record is a row of a class's
// method table and the argument of PluginRegisterMethod.
struct MethodDefinition {
    void *routine;
    intptr_t zero;
    const char *declaration;
};

// Ten pointer-sized words counting the four of zero2, so rows of a table lie 80 bytes apart with
// 64-bit addresses and 40 with 32-bit ones.
struct PropertyDefinition {
    intptr_t zero0;
    const char *name;
    const char *type;
    intptr_t zero1;
    void *getter;
    void *setter;  // null: read-only
    intptr_t zero2[4];
};

// The two tables are held by address, each with its row count beside it, so a count must change
// together with its table. With 64-bit addresses the compiler adds four bytes of padding after
// version, propertyCount and methodCount; with 32-bit addresses there is none.
struct ClassDefinition {
    int32_t version;
    const char *name;
    intptr_t zero0;
    int32_t dataSize;
    int32_t dataOffset;  // written by the host at registration
    intptr_t zero1[2];
    PropertyDefinition *properties;
    int32_t propertyCount;
    MethodDefinition *methods;
    int32_t methodCount;
    // Fills the record to its full size: 80 + 7 * 8 = 136 bytes, or 44 + 7 * 4 = 72.
    intptr_t zero2[7];
};

constexpr int32_t kClassDefinitionVersion = 5;

// The host reads these at fixed offsets: pointer-sized addresses and zero
// words, 32-bit counts, sizes, version and class-data offset.
#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(MethodDefinition) == 24, "MethodDefinition is 24 bytes");
static_assert(offsetof(MethodDefinition, declaration) == 16, "declaration at 16");
static_assert(sizeof(PropertyDefinition) == 80, "PropertyDefinition is 80 bytes");
static_assert(offsetof(PropertyDefinition, name) == 8, "name at 8");
static_assert(offsetof(PropertyDefinition, type) == 16, "type at 16");
static_assert(offsetof(PropertyDefinition, getter) == 32, "getter at 32");
static_assert(offsetof(PropertyDefinition, setter) == 40, "setter at 40");
static_assert(sizeof(ClassDefinition) == 136, "ClassDefinition is 136 bytes");
static_assert(offsetof(ClassDefinition, name) == 8, "name at 8");
static_assert(offsetof(ClassDefinition, dataSize) == 24, "data size at 24");
// The two 32-bit fields dataSize and dataOffset share one 8-byte word, so widening either would
// move everything after it.
static_assert(offsetof(ClassDefinition, dataOffset) == 28, "data offset at 28");
static_assert(offsetof(ClassDefinition, properties) == 48, "properties at 48");
static_assert(offsetof(ClassDefinition, propertyCount) == 56, "property count at 56");
// The count at 56 takes four bytes and padding four more, which puts the next address at 64.
static_assert(offsetof(ClassDefinition, methods) == 64, "methods at 64");
static_assert(offsetof(ClassDefinition, methodCount) == 72, "method count at 72");
#elif UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(MethodDefinition) == 12, "MethodDefinition is 12 bytes");
static_assert(offsetof(MethodDefinition, declaration) == 8, "declaration at 8");
static_assert(sizeof(PropertyDefinition) == 40, "PropertyDefinition is 40 bytes");
static_assert(offsetof(PropertyDefinition, name) == 4, "name at 4");
static_assert(offsetof(PropertyDefinition, type) == 8, "type at 8");
static_assert(offsetof(PropertyDefinition, getter) == 16, "getter at 16");
static_assert(offsetof(PropertyDefinition, setter) == 20, "setter at 20");
static_assert(sizeof(ClassDefinition) == 72, "ClassDefinition is 72 bytes");
static_assert(offsetof(ClassDefinition, name) == 4, "name at 4");
static_assert(offsetof(ClassDefinition, dataSize) == 12, "data size at 12");
static_assert(offsetof(ClassDefinition, dataOffset) == 16, "data offset at 16");
static_assert(offsetof(ClassDefinition, properties) == 28, "properties at 28");
static_assert(offsetof(ClassDefinition, propertyCount) == 32, "property count at 32");
static_assert(offsetof(ClassDefinition, methods) == 36, "methods at 36");
static_assert(offsetof(ClassDefinition, methodCount) == 40, "method count at 40");
#else
#error "a host of 32-bit or 64-bit addresses"
#endif

// A routine's address as a record holds it.
template <typename Fn>
inline void *Routine(Fn *fn) {
    // A function pointer does not convert to void * implicitly, so the cast has to be spelled out.
    return reinterpret_cast<void *>(fn);
}

// Table rows, so that a table reads like the interface it declares.
#define KAPREL_METHOD(routine, declaration) \
    { reinterpret_cast<void *>(routine), 0, declaration }
// The cells are positional and must follow the field order of PropertyDefinition, zero words
// included.
#define KAPREL_PROPERTY(name, type, getter, setter) \
    { 0, name, type, 0, reinterpret_cast<void *>(getter), reinterpret_cast<void *>(setter), {0, 0, 0, 0} }
// Takes a real array only: three property rows of 80 bytes give 240 / 80 = 3, whereas a pointer
// would be measured by its own size. The cast matches the 32-bit count fields.
#define KAPREL_COUNT(table) static_cast<int32_t>(sizeof(table) / sizeof((table)[0]))
