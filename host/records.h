// The definition records through which a library declares its interface.
// Class records stay writable: the host enters the class-data offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/host_records.h"

// The routine's address is stored without its signature, so the compiler cannot check it against
// the declaration text; change the two together.
struct MethodDefinition {
    void *routine;
    intptr_t zero;
    const char *declaration;
};

// The zero fields are intptr_t so that they widen with the addresses: the record takes 40 bytes on
// 32 bits and 80 on 64.
struct PropertyDefinition {
    intptr_t zero0;
    const char *name;
    const char *type;
    intptr_t zero1;
    void *getter;
    void *setter;  // null: read-only
    intptr_t zero2[4];
};

// Field order and types are the layout. On 64 bits the compiler pads four bytes after version,
// propertyCount and methodCount, which puts name at 8, methods at 64 and zero2 at 80.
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
    intptr_t zero2[7];
};

constexpr int32_t kClassDefinitionVersion = 5;

// Where the host reads them.
KAPREL_RECORD_AGREES(MethodDefinition, MethodDefinition);
// Offset and size are both checked, so exchanging two pointers such as routine and declaration
// fails to compile even though the record keeps its size.
KAPREL_FIELD_AGREES(MethodDefinition, routine, MethodRoutine);
KAPREL_FIELD_AGREES(MethodDefinition, zero, MethodZero);
KAPREL_FIELD_AGREES(MethodDefinition, declaration, MethodDeclaration);
KAPREL_RECORD_AGREES(PropertyDefinition, PropertyDefinition);
KAPREL_FIELD_AGREES(PropertyDefinition, zero0, PropertyZero0);
KAPREL_FIELD_AGREES(PropertyDefinition, name, PropertyName);
KAPREL_FIELD_AGREES(PropertyDefinition, type, PropertyType);
KAPREL_FIELD_AGREES(PropertyDefinition, zero1, PropertyZero1);
KAPREL_FIELD_AGREES(PropertyDefinition, getter, PropertyGetter);
KAPREL_FIELD_AGREES(PropertyDefinition, setter, PropertySetter);
KAPREL_FIELD_AGREES(PropertyDefinition, zero2, PropertyZero2);
KAPREL_RECORD_AGREES(ClassDefinition, ClassDefinition);
KAPREL_FIELD_AGREES(ClassDefinition, version, ClassVersion);
KAPREL_FIELD_AGREES(ClassDefinition, name, ClassName);
KAPREL_FIELD_AGREES(ClassDefinition, zero0, ClassZero0);
KAPREL_FIELD_AGREES(ClassDefinition, dataSize, ClassDataSize);
KAPREL_FIELD_AGREES(ClassDefinition, dataOffset, ClassDataOffset);
KAPREL_FIELD_AGREES(ClassDefinition, zero1, ClassZero1);
KAPREL_FIELD_AGREES(ClassDefinition, properties, ClassProperties);
KAPREL_FIELD_AGREES(ClassDefinition, propertyCount, ClassPropertyCount);
KAPREL_FIELD_AGREES(ClassDefinition, methods, ClassMethods);
KAPREL_FIELD_AGREES(ClassDefinition, methodCount, ClassMethodCount);
KAPREL_FIELD_AGREES(ClassDefinition, zero2, ClassZero2);

// Table rows, so that a table reads like the interface it declares.
#define KAPREL_METHOD(routine, declaration) \
    { reinterpret_cast<void *>(routine), 0, declaration }
// Values are given by position, so their order must follow PropertyDefinition's fields.
#define KAPREL_PROPERTY(name, type, getter, setter) \
    { 0, name, type, 0, reinterpret_cast<void *>(getter), reinterpret_cast<void *>(setter), {0, 0, 0, 0} }
// Takes the array itself: for a pointer to MethodDefinition rows on 64 bits it would compute 8 /
// 24 and yield 0.
#define KAPREL_COUNT(table) static_cast<int32_t>(sizeof(table) / sizeof((table)[0]))
