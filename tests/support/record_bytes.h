// The definition records a library registered, read byte by byte at the
// offsets the host reads them at, for 32-bit and for 64-bit addresses: the
// stand-in host's own structs, and the library's, play no part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kt {

// One registered record: "MethodDefinition", "PropertyDefinition" or
// "ClassDefinition", at the address the library handed the host.
class RecordBytes {
public:
    RecordBytes(const void *record, const std::string &type);
    // The bytes of the record type, for this build's address size.
    static size_t SizeOf(const std::string &type);

    // A field as a little-endian unsigned number of its width.
    uint64_t Value(const std::string &field) const;
    const void *Address(const std::string &field) const;
    // The NUL-ended text at the address a field holds; "(null)" for none.
    std::string Text(const std::string &field) const;
    // The i-th record of a list that a field addresses, laid end to end.
    RecordBytes Element(const std::string &field, const std::string &type, int i) const;
    // The fields that must be 0 and are not, as "name=value" words; "" when all are.
    std::string NonzeroWords() const;

private:
    const unsigned char *record_;
    std::string type_;
};

// A MethodDefinition holding this routine and declaration, its zero word 0.
void ExpectMethod(const RecordBytes &method, const std::string &declaration, const void *routine);

}  // namespace kt
