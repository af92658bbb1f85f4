// MemoryBlocks, made and read through the host's own services, as a
// library sees them: New MemoryBlock(size), Size, Byte(offset) and
// Long(offset) (32 bits, little-endian, as the libraries' counters are).

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/builtins.h"

namespace lang {

namespace {

using NewBlockFn = void *(*)(int32_t size);
using BlockPtrFn = void *(*)(void *block);
using BlockSizeFn = int32_t (*)(void *block);

// -1 where the host lacks the service.
int32_t SizeOf(Invocation &call, void *block) {
    BlockSizeFn size = HostService<BlockSizeFn>(call, "memoryBlockGetSize");
    return size ? size(block) : -1;
}

// The address of `width` bytes at the offset of args[1]; outside the block
// stops the program (and is null).
unsigned char *At(Invocation &call, int width) {
    void *block = call.args[0].object();
    int32_t offset = call.args[1].integer;
    int32_t size = SizeOf(call, block);
    if (call.Failed()) return nullptr;
    if (offset < 0 || static_cast<int64_t>(offset) + width > size) {
        call.Fail("offset " + std::to_string(offset) + " lies outside this MemoryBlock of " + std::to_string(size) +
                  " bytes");
        return nullptr;
    }
    BlockPtrFn ptr = HostService<BlockPtrFn>(call, "memoryBlockGetPtr");
    unsigned char *bytes = ptr ? static_cast<unsigned char *>(ptr(block)) : nullptr;
    if (!bytes) {
        if (ptr) call.Fail("the host gives no bytes for this MemoryBlock");
        return nullptr;
    }
    return bytes + offset;
}

// New MemoryBlock(size As Integer)
Value NewBlock(Invocation &call) {
    int32_t size = call.args[0].integer;
    if (size < 0) return call.Fail("a MemoryBlock cannot have " + std::to_string(size) + " bytes");
    NewBlockFn make = HostService<NewBlockFn>(call, "newMemoryBlock");
    if (!make) return Value{};
    void *block = make(size);
    if (!block) return call.Fail("the host could not make a MemoryBlock of " + std::to_string(size) + " bytes");
    return Value::Adopt("MemoryBlock", block);
}

// mb.Size As Integer
Value Size(Invocation &call) { return Value::Integer(SizeOf(call, call.args[0].object())); }

// mb.Byte(offset As Integer) As Integer, 0 to 255; assigning keeps the low 8 bits.
Value GetByte(Invocation &call) {
    const unsigned char *p = At(call, 1);
    return p ? Value::Integer(*p) : Value{};
}
Value SetByte(Invocation &call) {
    if (unsigned char *p = At(call, 1)) *p = static_cast<unsigned char>(call.args[2].integer & 0xFF);
    return Value{};
}

// mb.Long(offset As Integer) As Integer, little-endian.
Value GetLong(Invocation &call) {
    const unsigned char *p = At(call, 4);
    if (!p) return Value{};
    uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    return Value::Integer(static_cast<int32_t>(v));
}
Value SetLong(Invocation &call) {
    unsigned char *p = At(call, 4);
    if (!p) return Value{};
    uint32_t v = static_cast<uint32_t>(call.args[2].integer);
    for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
    return Value{};
}

const BuiltinMethod kMethods[] = {
    {"MemoryBlock", "Constructor(size As Integer)", &NewBlock},
};

const BuiltinProperty kProperties[] = {
    {"MemoryBlock", "Size As Integer", &Size, nullptr},
    {"MemoryBlock", "Byte(offset As Integer) As Integer", &GetByte, &SetByte},
    {"MemoryBlock", "Long(offset As Integer) As Integer", &GetLong, &SetLong},
};

}  // namespace

BuiltinSet MemoryBlockBuiltins() { return MakeBuiltinSet(kMethods, kProperties); }

}  // namespace lang
