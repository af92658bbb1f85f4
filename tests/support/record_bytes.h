// The definition records a library registered, read byte by byte at the
// offsets of the host records' table (contracts/host_records.h), for this
// build's address size: the stand-in host's own structs, and the library's,
// play no part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "contracts/host_records.h"

namespace kt {

using contracts::HostField;
using contracts::HostRecord;

// One registered record, at the address the library handed the host.
class RecordBytes {
public:
    RecordBytes(const void *record, HostRecord type);
    // The bytes of the record type, for this build's address size.
    static size_t SizeOf(HostRecord type);

    // A field as a little-endian unsigned number of its width.
    uint64_t Value(HostField field) const;
    const void *Address(HostField field) const;
    // The NUL-ended text at the address a field holds; "(null)" for none.
    std::string Text(HostField field) const;
    // The i-th record of a list that a field addresses, laid end to end.
    RecordBytes Element(HostField field, HostRecord type, int i) const;
    // The fields that must be 0 and are not, as "name+byte=value" words; "" when all are.
    std::string NonzeroWords() const;

private:
    const unsigned char *record_;
    HostRecord type_;
};

// A MethodDefinition holding this routine and declaration, its zero word 0.
void ExpectMethod(const RecordBytes &method, const std::string &declaration, const void *routine);

}  // namespace kt
