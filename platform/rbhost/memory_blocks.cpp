// MemoryBlocks: zero-filled bytes of a fixed size, one reference at birth.
// The bytes end against a page with no access: a block has no slack.
#include <cstring>

#include "platform/rbhost/internal.h"

namespace rbhost {

namespace {

// Builds each block as a small record that points to separately allocated bytes, and answers the
// library's calls on it. The service and NewMemoryBlock both build through MakeMemoryBlock, which
// enters the record in the object table. The services that take a block look it up there through
// LiveBlock before they read the record. The last release ends in DestroyMemoryBlock.
struct MemoryBlockObject {
    int32_t size;
    unsigned char *bytes;  // never null, even for 0 bytes (then the page with no access)
};

void DestroyMemoryBlock(void *object) {
    MemoryBlockObject *b = static_cast<MemoryBlockObject *>(object);
    HostFreeAtPageEnd(b->bytes);
    HostDelete(b);
}

MemoryBlockObject *MakeMemoryBlock(int32_t size) {
    size_t count = size > 0 ? static_cast<size_t>(size) : 0;
    unsigned char *bytes = static_cast<unsigned char *>(HostAllocateAtPageEnd(count));
    if (bytes) std::memset(bytes, 0, count);
    MemoryBlockObject *b = bytes ? HostNew<MemoryBlockObject>() : nullptr;
    // Either allocation may have failed. If it was the record, the bytes are given back here, as
    // no destroyer knows of them yet.
    if (!b) {
        HostFreeAtPageEnd(bytes);
        NoteShortfall("a MemoryBlock", size);
        return nullptr;
    }
    *b = MemoryBlockObject{size, bytes};
    // Entered last, so the table only gets a block whose size and bytes are set.
    EnterObject(b, Kind::MemoryBlock, &DestroyMemoryBlock);
    return b;
}

MemoryBlockObject *LiveBlock(const void *block, const char *service) {
    if (block && IsLive(block, Kind::MemoryBlock))
        return static_cast<MemoryBlockObject *>(const_cast<void *>(block));
    NoteMisuse(std::string(service) + " of something not a live MemoryBlock");
    return nullptr;
}

void *NewMemoryBlockService(int32_t size) {
    LogCall("newMemoryBlock", nullptr, std::to_string(size));
    if (CallFails("newMemoryBlock")) return nullptr;
    if (size < 0) {
        NoteMisuse("newMemoryBlock of a negative size");
        return nullptr;
    }
    return MakeMemoryBlock(size);
}

void *GetPtrService(void *block) {
    LogCall("memoryBlockGetPtr", block);
    MemoryBlockObject *b = LiveBlock(block, "memoryBlockGetPtr");
    // A block that is not live is noted as misuse before a planned failure is asked for.
    if (!b || CallFails("memoryBlockGetPtr")) return nullptr;
    // Borrowed: no reference is added, so the pointer is good only while the block lives.
    return b->bytes;
}

int32_t GetSizeService(void *block) {
    LogCall("memoryBlockGetSize", block);
    MemoryBlockObject *b = LiveBlock(block, "memoryBlockGetSize");
    return b ? b->size : 0;
}

}  // namespace

void *NewMemoryBlock(const std::string &bytes) {
    MemoryBlockObject *b = MakeMemoryBlock(static_cast<int32_t>(bytes.size()));
    if (b && !bytes.empty()) std::memcpy(b->bytes, bytes.data(), bytes.size());
    return b;
}

// A copy that outlives the block; unlike the services, asking about a dead block notes no misuse.
std::string MemoryBlockBytes(const void *block) {
    if (!IsLive(block, Kind::MemoryBlock)) return {};
    const MemoryBlockObject *b = static_cast<const MemoryBlockObject *>(block);
    return std::string(reinterpret_cast<const char *>(b->bytes), static_cast<size_t>(b->size));
}

void AddMemoryBlockServices() {
    AddServiceFn("newMemoryBlock", &NewMemoryBlockService);
    AddServiceFn("memoryBlockGetPtr", &GetPtrService);
    AddServiceFn("memoryBlockGetSize", &GetSizeService);
}

}  // namespace rbhost
