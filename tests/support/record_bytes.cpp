#include "tests/support/record_bytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kt {

RecordBytes::RecordBytes(const void *record, HostRecord type)
    : record_(static_cast<const unsigned char *>(record)), type_(type) {}

size_t RecordBytes::SizeOf(HostRecord type) { return contracts::SizeHere(type); }

uint64_t RecordBytes::Value(HostField field) const {
    if (!contracts::Holds(type_, field)) {
        ADD_FAILURE() << "no field " << contracts::Row(type_).name << "::" << contracts::Row(field).name;
        return 0;
    }
    contracts::Extent e = contracts::Here(field);
    uint64_t value = 0;
    for (size_t i = e.size; i-- > 0;) value = value << 8 | record_[e.at + i];
    return value;
}

const void *RecordBytes::Address(HostField field) const {
    return reinterpret_cast<const void *>(static_cast<uintptr_t>(Value(field)));
}

std::string RecordBytes::Text(HostField field) const {
    const char *text = static_cast<const char *>(Address(field));
    return text ? std::string(text) : std::string("(null)");
}

RecordBytes RecordBytes::Element(HostField field, HostRecord type, int i) const {
    const unsigned char *first = static_cast<const unsigned char *>(Address(field));
    return RecordBytes(first + static_cast<size_t>(i) * SizeOf(type), type);
}

std::string RecordBytes::NonzeroWords() const {
    std::ostringstream out;
    for (int f = contracts::FirstField(type_); f <= contracts::LastField(type_); ++f) {
        const contracts::FieldRow &row = contracts::kHostFields[f];
        if (!row.zero) continue;
        contracts::Extent e = contracts::Here(row.field);
        for (size_t i = 0; i < e.size; ++i)
            if (record_[e.at + i] != 0) out << row.name << "+" << i << "=" << int(record_[e.at + i]) << " ";
    }
    return out.str();
}

void ExpectMethod(const RecordBytes &method, const std::string &declaration, const void *routine) {
    EXPECT_EQ(method.Text(HostField::MethodDeclaration), declaration);
    EXPECT_EQ(method.Address(HostField::MethodRoutine), routine) << declaration;
    EXPECT_EQ(method.NonzeroWords(), "") << declaration;
}

}  // namespace kt
