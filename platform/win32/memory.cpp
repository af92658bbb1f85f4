// Movable global memory. A handle names a block in a table and is never its
// address; handles are not reused, so a stale one is caught.
#include "platform/win32/win32_memory.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/win32/internal.h"
#include "platform/win32/test_controls.h"

namespace {

using win32subset::CallFails;
using win32subset::CountBytes;
using win32subset::NoteMisuse;
using win32subset::Pool;

struct Block {
    unsigned char *data;  // null when the block has no bytes (discarded)
    SIZE_T size;
    int locks;
};

struct Memory {
    std::unordered_map<HGLOBAL, Block> blocks;
    uintptr_t nextHandle = 0x00360004;
};

Memory &memory() {
    static Memory m;
    return m;
}

// A 32-bit process cannot hold a block of 2 GiB or more.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;
// Bytes that GMEM_ZEROINIT did not ask to clear are not left at 0, so that
// nothing comes to rely on them.
constexpr unsigned char kUncleared = 0xCD;

Block *Find(HGLOBAL memory, const char *function) {
    auto it = ::memory().blocks.find(memory);
    if (it != ::memory().blocks.end()) return &it->second;
    NoteMisuse(std::string(function) + " of an unknown or freed block");
    return nullptr;
}

// Grows or makes the bytes of a block; the new part is cleared on request.
bool Resize(Block &block, SIZE_T bytes, bool zero) {
    if (bytes == 0) {
        CountBytes(Pool::Global, -static_cast<int64_t>(block.size));
        std::free(block.data);
        block.data = nullptr;
        block.size = 0;
        return true;
    }
    unsigned char *data = static_cast<unsigned char *>(std::realloc(block.data, bytes));
    if (!data) return false;
    if (bytes > block.size) std::memset(data + block.size, zero ? 0 : kUncleared, bytes - block.size);
    CountBytes(Pool::Global, static_cast<int64_t>(bytes) - static_cast<int64_t>(block.size));
    block.data = data;
    block.size = bytes;
    return true;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (CallFails("GlobalAlloc")) return nullptr;
    if (!(flags & GMEM_MOVEABLE) || bytes > kLargestBlock) return nullptr;
    Block block{nullptr, 0, 0};
    if (!Resize(block, bytes, (flags & GMEM_ZEROINIT) != 0)) return nullptr;
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(memory().nextHandle);
    memory().nextHandle += 8;
    memory().blocks[handle] = block;
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
    if (CallFails("GlobalReAlloc")) return nullptr;
    Block *block = Find(handle, "GlobalReAlloc");
    if (!block || (flags & GMEM_MODIFY) || bytes > kLargestBlock) return nullptr;
    if (bytes == 0 && block->locks > 0) return nullptr;  // a locked block is not discarded
    if (!Resize(*block, bytes, (flags & GMEM_ZEROINIT) != 0)) return nullptr;
    return handle;  // a movable block keeps its handle
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    if (!handle) return nullptr;
    Block *block = Find(handle, "GlobalFree");
    if (!block) return handle;
    if (block->locks > 0) NoteMisuse("GlobalFree of a locked block");
    CountBytes(Pool::Global, -static_cast<int64_t>(block->size));
    std::free(block->data);
    memory().blocks.erase(handle);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL handle) {
    if (CallFails("GlobalLock")) return nullptr;
    Block *block = Find(handle, "GlobalLock");
    if (!block || !block->data) return nullptr;
    if (block->locks < GMEM_LOCKCOUNT) block->locks++;
    return block->data;
}

// TRUE while the block stays locked, FALSE once it is unlocked (or was not).
BOOL GlobalUnlock(HGLOBAL handle) {
    Block *block = Find(handle, "GlobalUnlock");
    if (!block) return FALSE;
    if (block->locks == 0) {
        NoteMisuse("GlobalUnlock of a block that is not locked");
        return FALSE;
    }
    return --block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    Block *block = Find(handle, "GlobalSize");
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    Block *block = Find(handle, "GlobalFlags");
    if (!block) return GMEM_INVALID_HANDLE;
    return static_cast<UINT>(block->locks) | (block->data ? 0 : GMEM_DISCARDED);
}

int KaprelLiveGlobalBlocks(void) { return static_cast<int>(memory().blocks.size()); }

int KaprelGlobalLocks(void) {
    int locks = 0;
    for (const auto &item : memory().blocks) locks += item.second.locks;
    return locks;
}
