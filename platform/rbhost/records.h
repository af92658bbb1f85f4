// The definition records as this host reads them (its own definitions).
#pragma once

#include <cstddef>
#include <cstdint>

#include "contracts/host_records.h"

namespace rbhost {

// Lays out in memory the records a plug-in and this host exchange: method, property and class
// definitions, the String object, a picture's size and a 16-bit rectangle. A class record points
// to a table of property records and one of method records, each with its own count. Field order
// and width are the interface itself, so a field moved or resized here makes the host read the
// wrong bytes. The checks at the end hold the records and their fields against
// contracts/host_records.h.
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

// With 8-byte pointers the compiler leaves 4 bytes free after version, propertyCount and
// methodCount, so name sits at offset 8, properties at 48 and methods at 64. With 4-byte pointers
// there are no such gaps, and the offsets are 4, 28 and 36.
struct RBClassRecord {
    int32_t version;
    const char *name;
    intptr_t reserved0;
    int32_t dataSize;
    // Written by the host when a class is registered, so the record has to lie in writable memory.
    int32_t dataOffset;
    intptr_t reserved1[2];
    RBPropertyRecord *properties;
    // Entries behind properties; the registry takes a null table as empty whatever this says.
    int32_t propertyCount;
    RBMethodRecord *methods;
    int32_t methodCount;
    intptr_t reserved2[7];
};

struct RBStringObject {
    intptr_t word0;
    unsigned char *buffer;
    intptr_t word2;
    // At offset 24 with 8-byte pointers, which leaves 4 bytes up to the record's size of 32; with
    // 4-byte pointers it is at 12 and ends the record.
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

// Vertical comes before horizontal: {10, 20, 40, 80} starts at row 10, column 20 and is 30 high
// and 60 wide.
struct RBRect16 {
    int16_t top, left, bottom, right;
};

}  // namespace rbhost

// Where this host reads them: a field of the wrong width would otherwise
// agree with a plug-in's.
KAPREL_RECORD_AGREES(rbhost::RBMethodRecord, MethodDefinition);
KAPREL_FIELD_AGREES(rbhost::RBMethodRecord, routine, MethodRoutine);
KAPREL_FIELD_AGREES(rbhost::RBMethodRecord, reserved, MethodZero);
KAPREL_FIELD_AGREES(rbhost::RBMethodRecord, declaration, MethodDeclaration);
KAPREL_RECORD_AGREES(rbhost::RBPropertyRecord, PropertyDefinition);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, reserved0, PropertyZero0);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, name, PropertyName);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, type, PropertyType);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, reserved1, PropertyZero1);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, getter, PropertyGetter);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, setter, PropertySetter);
KAPREL_FIELD_AGREES(rbhost::RBPropertyRecord, reserved2, PropertyZero2);
KAPREL_RECORD_AGREES(rbhost::RBClassRecord, ClassDefinition);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, version, ClassVersion);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, name, ClassName);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, reserved0, ClassZero0);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, dataSize, ClassDataSize);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, dataOffset, ClassDataOffset);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, reserved1, ClassZero1);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, properties, ClassProperties);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, propertyCount, ClassPropertyCount);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, methods, ClassMethods);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, methodCount, ClassMethodCount);
KAPREL_FIELD_AGREES(rbhost::RBClassRecord, reserved2, ClassZero2);
KAPREL_RECORD_AGREES(rbhost::RBStringObject, String);
KAPREL_FIELD_AGREES(rbhost::RBStringObject, word0, StringHostWord0);
KAPREL_FIELD_AGREES(rbhost::RBStringObject, buffer, StringBuffer);
KAPREL_FIELD_AGREES(rbhost::RBStringObject, word2, StringHostWord2);
KAPREL_FIELD_AGREES(rbhost::RBStringObject, length, StringLength);
KAPREL_RECORD_AGREES(rbhost::RBPictureDescription, PictureDescription);
KAPREL_FIELD_AGREES(rbhost::RBPictureDescription, hostWord0, PictureHostWord0);
KAPREL_FIELD_AGREES(rbhost::RBPictureDescription, hostWord1, PictureHostWord1);
KAPREL_FIELD_AGREES(rbhost::RBPictureDescription, width, PictureWidth);
KAPREL_FIELD_AGREES(rbhost::RBPictureDescription, height, PictureHeight);
KAPREL_RECORD_AGREES(rbhost::RBRect16, Rect16);
KAPREL_FIELD_AGREES(rbhost::RBRect16, top, RectTop);
KAPREL_FIELD_AGREES(rbhost::RBRect16, left, RectLeft);
KAPREL_FIELD_AGREES(rbhost::RBRect16, bottom, RectBottom);
KAPREL_FIELD_AGREES(rbhost::RBRect16, right, RectRight);
