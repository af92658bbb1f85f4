/*
 * Reads definition records by field name straight from memory, using offsets written out by hand
 * instead of the compiler's struct layout, so a wrong layout shows up as a wrong value. One of two
 * tables is picked by pointer size, and each lookup goes through it. Value assembles a field's
 * bytes, Address and Text build on that, and Element follows an address to a record in an array,
 * which can be read in the same way. The fields expected to be zero are checked byte by byte.
 */
#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace kt {

namespace {

// One row of a layout table. Offset and size are in bytes, and a row whose name is empty carries
// the record's whole size as its offset.
struct Field {
    const char *type;
    const char *name;
    size_t offset, size;
};

// The host's layouts, written out. On 64 bits an address and every zero
// field take 8 bytes, counts and sizes still 4; padding is never read.
const std::vector<Field> kFields32 = {
    {"MethodDefinition", "routine", 0, 4},     {"MethodDefinition", "zero", 4, 4},
    {"MethodDefinition", "declaration", 8, 4}, {"MethodDefinition", "", 12, 0},

    {"PropertyDefinition", "zero0", 0, 4},     {"PropertyDefinition", "name", 4, 4},
    {"PropertyDefinition", "type", 8, 4},      {"PropertyDefinition", "zero1", 12, 4},
    {"PropertyDefinition", "getter", 16, 4},   {"PropertyDefinition", "setter", 20, 4},
    {"PropertyDefinition", "zero2", 24, 16},   {"PropertyDefinition", "", 40, 0},

    {"ClassDefinition", "version", 0, 4},      {"ClassDefinition", "name", 4, 4},
    {"ClassDefinition", "zero0", 8, 4},        {"ClassDefinition", "dataSize", 12, 4},
    {"ClassDefinition", "dataOffset", 16, 4},  {"ClassDefinition", "zero1", 20, 8},
    {"ClassDefinition", "properties", 28, 4},  {"ClassDefinition", "propertyCount", 32, 4},
    {"ClassDefinition", "methods", 36, 4},     {"ClassDefinition", "methodCount", 40, 4},
    {"ClassDefinition", "zero2", 44, 28},      {"ClassDefinition", "", 72, 0},
};

// Alignment moves fields as well as widening them: version still takes 4 bytes, but name starts at
// 8, leaving 4 to 7 as padding. Likewise propertyCount ends at 60 and methods starts at 64.
const std::vector<Field> kFields64 = {
    {"MethodDefinition", "routine", 0, 8},     {"MethodDefinition", "zero", 8, 8},
    {"MethodDefinition", "declaration", 16, 8}, {"MethodDefinition", "", 24, 0},

    {"PropertyDefinition", "zero0", 0, 8},     {"PropertyDefinition", "name", 8, 8},
    {"PropertyDefinition", "type", 16, 8},     {"PropertyDefinition", "zero1", 24, 8},
    {"PropertyDefinition", "getter", 32, 8},   {"PropertyDefinition", "setter", 40, 8},
    {"PropertyDefinition", "zero2", 48, 32},   {"PropertyDefinition", "", 80, 0},

    {"ClassDefinition", "version", 0, 4},      {"ClassDefinition", "name", 8, 8},
    {"ClassDefinition", "zero0", 16, 8},       {"ClassDefinition", "dataSize", 24, 4},
    {"ClassDefinition", "dataOffset", 28, 4},  {"ClassDefinition", "zero1", 32, 16},
    {"ClassDefinition", "properties", 48, 8},  {"ClassDefinition", "propertyCount", 56, 4},
    {"ClassDefinition", "methods", 64, 8},     {"ClassDefinition", "methodCount", 72, 4},
    {"ClassDefinition", "zero2", 80, 56},      {"ClassDefinition", "", 136, 0},
};

// Each table ends a record type with an unnamed row at its size.
const std::vector<Field> &Fields() { return sizeof(void *) == 8 ? kFields64 : kFields32; }

// An unknown name fails the test but does not stop it. The empty field handed back has size 0, so
// Value then yields 0 without touching the record. It is static because a reference to it is
// returned.
const Field &FieldOf(const std::string &type, const std::string &name) {
    for (const Field &f : Fields())
        if (type == f.type && name == f.name) return f;
    static const Field kNone = {"", "", 0, 0};
    ADD_FAILURE() << "no field " << type << "::" << name;
    return kNone;
}

}  // namespace

// Keeps the pointer, not a copy, so the record must outlive this object.
RecordBytes::RecordBytes(const void *record, const std::string &type)
    : record_(static_cast<const unsigned char *>(record)), type_(type) {}

// For PropertyDefinition this is 40 or 80, by pointer size.
size_t RecordBytes::SizeOf(const std::string &type) { return FieldOf(type, "").offset; }

uint64_t RecordBytes::Value(const std::string &field) const {
    const Field &f = FieldOf(type_, field);
    uint64_t value = 0;
    // Little-endian: starting at the highest byte, 28 00 00 00 (hex) becomes 0x28, that is 40. In
    // a field longer than 8 bytes the later bytes are shifted out and just the first 8 remain,
    // which is why NonzeroWords walks the bytes itself.
    for (size_t i = f.size; i-- > 0;) value = value << 8 | record_[f.offset + i];
    return value;
}

const void *RecordBytes::Address(const std::string &field) const {
    return reinterpret_cast<const void *>(static_cast<uintptr_t>(Value(field)));
}

// A null address becomes visible text, so a comparison fails with a message instead of crashing.
// Any other address must point to a zero-terminated string.
std::string RecordBytes::Text(const std::string &field) const {
    const char *text = static_cast<const char *>(Address(field));
    return text ? std::string(text) : std::string("(null)");
}

// The stride comes from the table: on 32 bits, element 2 of an array of MethodDefinition lies 24
// bytes in. The index is not checked against the record's count, so the caller must keep it in
// range.
RecordBytes RecordBytes::Element(const std::string &field, const std::string &type, int i) const {
    const unsigned char *first = static_cast<const unsigned char *>(Address(field));
    return RecordBytes(first + static_cast<size_t>(i) * SizeOf(type), type);
}

std::string RecordBytes::NonzeroWords() const {
    std::ostringstream out;
    for (const Field &f : Fields()) {
        // Matching the first four letters takes in zero, zero0, zero1 and zero2 alike.
        if (type_ != f.type || std::strncmp(f.name, "zero", 4) != 0) continue;
        // Names each offending byte by its place in the field: a 5 in the fourth byte of zero1
        // gives "zero1+3=5 ". The cast to int prints a number instead of a character. An empty
        // result means every such byte is 0.
        for (size_t i = 0; i < f.size; ++i)
            if (record_[f.offset + i] != 0) out << f.name << "+" << i << "=" << int(record_[f.offset + i]) << " ";
    }
    return out.str();
}

// The expected declaration is added to the later messages, so a failure tells which method of a
// list it came from.
void ExpectMethod(const RecordBytes &method, const std::string &declaration, const void *routine) {
    EXPECT_EQ(method.Text("declaration"), declaration);
    EXPECT_EQ(method.Address("routine"), routine) << declaration;
    EXPECT_EQ(method.NonzeroWords(), "") << declaration;
}

}  // namespace kt
