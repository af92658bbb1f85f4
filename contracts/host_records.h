// The host records' sizes and field offsets as both sides of the host
// boundary read them: the binding's own structs and the stand-in host's own
// structs are each checked against this one table at compile time, and the
// tests read registered records byte by byte at its offsets. On 64 bits an
// address and every zero field take 8 bytes; counts, sizes, the version and
// the class-data offset stay 4. Padding is never read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace contracts {

enum class HostRecord {
    MethodDefinition,
    PropertyDefinition,
    ClassDefinition,
    PictureDescription,
    Rect16,
    String,
};

// The fields of every record, record by record in the order they lie.
enum class HostField {
    MethodRoutine, MethodZero, MethodDeclaration,
    PropertyZero0, PropertyName, PropertyType, PropertyZero1, PropertyGetter, PropertySetter, PropertyZero2,
    ClassVersion, ClassName, ClassZero0, ClassDataSize, ClassDataOffset, ClassZero1, ClassProperties,
    ClassPropertyCount, ClassMethods, ClassMethodCount, ClassZero2,
    PictureHostWord0, PictureHostWord1, PictureWidth, PictureHeight,
    RectTop, RectLeft, RectBottom, RectRight,
    StringHostWord0, StringBuffer, StringHostWord2, StringLength,
};

struct Extent {
    uint32_t at, size;  // bytes from the record's start
};

struct FieldRow {
    HostField field;
    const char *name;
    bool zero;  // the host takes it as 0
    Extent bits32, bits64;
};

// A record's fields run from the one after the previous record's last.
struct RecordRow {
    HostRecord record;
    const char *name;
    HostField last;
    uint32_t size32, size64;
};

constexpr bool kZero = true;

constexpr FieldRow kHostFields[] = {
    // field                             name             zero    32-bit     64-bit
    //                                                            at  size   at  size
    {HostField::MethodRoutine,          "routine",       false, { 0,  4}, { 0,  8}},
    {HostField::MethodZero,             "zero",          kZero, { 4,  4}, { 8,  8}},
    {HostField::MethodDeclaration,      "declaration",   false, { 8,  4}, {16,  8}},

    {HostField::PropertyZero0,          "zero0",         kZero, { 0,  4}, { 0,  8}},
    {HostField::PropertyName,           "name",          false, { 4,  4}, { 8,  8}},
    {HostField::PropertyType,           "type",          false, { 8,  4}, {16,  8}},
    {HostField::PropertyZero1,          "zero1",         kZero, {12,  4}, {24,  8}},
    {HostField::PropertyGetter,         "getter",        false, {16,  4}, {32,  8}},
    {HostField::PropertySetter,         "setter",        false, {20,  4}, {40,  8}},
    {HostField::PropertyZero2,          "zero2",         kZero, {24, 16}, {48, 32}},

    {HostField::ClassVersion,           "version",       false, { 0,  4}, { 0,  4}},
    {HostField::ClassName,              "name",          false, { 4,  4}, { 8,  8}},
    {HostField::ClassZero0,             "zero0",         kZero, { 8,  4}, {16,  8}},
    {HostField::ClassDataSize,          "dataSize",      false, {12,  4}, {24,  4}},
    {HostField::ClassDataOffset,        "dataOffset",    false, {16,  4}, {28,  4}},
    {HostField::ClassZero1,             "zero1",         kZero, {20,  8}, {32, 16}},
    {HostField::ClassProperties,        "properties",    false, {28,  4}, {48,  8}},
    {HostField::ClassPropertyCount,     "propertyCount", false, {32,  4}, {56,  4}},
    {HostField::ClassMethods,           "methods",       false, {36,  4}, {64,  8}},
    {HostField::ClassMethodCount,       "methodCount",   false, {40,  4}, {72,  4}},
    {HostField::ClassZero2,             "zero2",         kZero, {44, 28}, {80, 56}},

    {HostField::PictureHostWord0,       "hostWord0",     false, { 0,  4}, { 0,  4}},
    {HostField::PictureHostWord1,       "hostWord1",     false, { 4,  4}, { 4,  4}},
    {HostField::PictureWidth,           "width",         false, { 8,  4}, { 8,  4}},
    {HostField::PictureHeight,          "height",        false, {12,  4}, {12,  4}},

    {HostField::RectTop,                "top",           false, { 0,  2}, { 0,  2}},
    {HostField::RectLeft,               "left",          false, { 2,  2}, { 2,  2}},
    {HostField::RectBottom,             "bottom",        false, { 4,  2}, { 4,  2}},
    {HostField::RectRight,              "right",         false, { 6,  2}, { 6,  2}},

    {HostField::StringHostWord0,        "hostWord0",     false, { 0,  4}, { 0,  8}},
    {HostField::StringBuffer,           "buffer",        false, { 4,  4}, { 8,  8}},  // buffer[1] starts the text
    {HostField::StringHostWord2,        "hostWord2",     false, { 8,  4}, {16,  8}},
    {HostField::StringLength,           "length",        false, {12,  4}, {24,  4}},  // bytes
};

constexpr RecordRow kHostRecords[] = {
    // record                          name                  its last field                 32-bit 64-bit
    {HostRecord::MethodDefinition,   "MethodDefinition",   HostField::MethodDeclaration,  12,  24},
    {HostRecord::PropertyDefinition, "PropertyDefinition", HostField::PropertyZero2,      40,  80},
    {HostRecord::ClassDefinition,    "ClassDefinition",    HostField::ClassZero2,         72, 136},
    {HostRecord::PictureDescription, "PictureDescription", HostField::PictureHeight,      16,  16},
    {HostRecord::Rect16,             "Rect16",             HostField::RectRight,           8,   8},
    {HostRecord::String,             "String",             HostField::StringLength,       16,  32},
};

static_assert(sizeof(void *) == 4 || sizeof(void *) == 8, "a host of 32-bit or 64-bit addresses");
constexpr bool kWide = sizeof(void *) == 8;

constexpr const FieldRow &Row(HostField field) { return kHostFields[static_cast<int>(field)]; }
constexpr const RecordRow &Row(HostRecord record) { return kHostRecords[static_cast<int>(record)]; }

// This build's column.
constexpr Extent Here(HostField field) { return kWide ? Row(field).bits64 : Row(field).bits32; }
constexpr uint32_t SizeHere(HostRecord record) { return kWide ? Row(record).size64 : Row(record).size32; }

// The first and the last field of a record, as indices into kHostFields.
constexpr int FirstField(HostRecord record) {
    return record == HostRecord::MethodDefinition
               ? 0
               : static_cast<int>(kHostRecords[static_cast<int>(record) - 1].last) + 1;
}
constexpr int LastField(HostRecord record) { return static_cast<int>(Row(record).last); }

constexpr bool Holds(HostRecord record, HostField field) {
    return FirstField(record) <= static_cast<int>(field) && static_cast<int>(field) <= LastField(record);
}

// The table against itself: rows in the order of their enums, each record's
// fields one after another without overlap and inside its size, the last
// record ending with the last field.
constexpr bool FieldsFit(const RecordRow &record, bool wide) {
    uint32_t end = 0;
    for (int f = FirstField(record.record); f <= LastField(record.record); ++f) {
        Extent e = wide ? kHostFields[f].bits64 : kHostFields[f].bits32;
        if (e.size == 0 || e.at < end) return false;
        end = e.at + e.size;
    }
    return end <= (wide ? record.size64 : record.size32);
}

constexpr bool TableIsWellFormed() {
    constexpr int kFields = sizeof(kHostFields) / sizeof(kHostFields[0]);
    constexpr int kRecords = sizeof(kHostRecords) / sizeof(kHostRecords[0]);
    for (int f = 0; f < kFields; ++f)
        if (static_cast<int>(kHostFields[f].field) != f) return false;
    for (int r = 0; r < kRecords; ++r) {
        const RecordRow &record = kHostRecords[r];
        if (static_cast<int>(record.record) != r || LastField(record.record) < FirstField(record.record)) return false;
        if (!FieldsFit(record, false) || !FieldsFit(record, true)) return false;
    }
    return LastField(kHostRecords[kRecords - 1].record) == kFields - 1;
}
static_assert(TableIsWellFormed(), "the table of host records holds each field once, in order, inside its record");

}  // namespace contracts

// A side's own struct against the table, for this build's address size.
#define KAPREL_RECORD_AGREES(type, record)                                             \
    static_assert(sizeof(type) == contracts::SizeHere(contracts::HostRecord::record), \
                  #type " has the size of a " #record)
#define KAPREL_FIELD_AGREES(type, member, field)                                             \
    static_assert(offsetof(type, member) == contracts::Here(contracts::HostField::field).at && \
                      sizeof(type::member) == contracts::Here(contracts::HostField::field).size, \
                  #type "::" #member " lies where the host reads " #field)
