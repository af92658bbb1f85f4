// What the stand-in's parts share among themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "platform/rbhost/rbhost.h"

// The host's own bookkeeping may run short of memory: where the build has
// exceptions, the shortage is caught and the service fails as the host's
// would; where it has none (the playground for the browser), the program's
// new-handler meets it instead, and the handler below never runs.
#if defined(__cpp_exceptions)
#define RBHOST_TRY try
#define RBHOST_ON_SHORTAGE catch (const std::bad_alloc &)
#else
#define RBHOST_TRY if (true)
#define RBHOST_ON_SHORTAGE else
#endif

namespace rbhost {

// The service table: each part adds the services it implements.
void AddService(const char *name, void *address);
template <typename Fn>
void AddServiceFn(const char *name, Fn *fn) {
    AddService(name, reinterpret_cast<void *>(fn));
}
void AddRegistryServices();
void AddStringServices();
void AddObjectServices();
void AddPictureServices();
void AddMemoryBlockServices();
void AddMovieServices();

// Logs a call and tells whether a planned failure strikes it.
void LogCall(const char *service, const void *object, const std::string &detail = {});
bool CallFails(const char *service);

void NoteMisuse(const std::string &what);
// A service that failed for want of memory for `what`; no exception.
void NoteShortfall(const char *what, long long bytes) noexcept;
void ClearMisuses();

// The object table. Every object the host hands out is entered with its kind
// and one reference; the last Release destroys it through its destroyer.
using Destroyer = void (*)(void *object);
void EnterObject(void *object, Kind kind, Destroyer destroy);
bool IsLive(const void *object, Kind kind);
void Retain(const void *object);

std::string Hex(const void *p);

// The memory of the objects and instances the host hands out. Zero-filled;
// null when there is no room. Freeing what it never handed out is a misuse.
void *HostAllocate(size_t bytes);
void HostFree(void *bytes);
// Bytes that a plug-in reads by address (a String's buffer, a MemoryBlock's
// bytes): the page after the last one has no access. Contents undefined;
// null when there is no room.
void *HostAllocateAtPageEnd(size_t bytes);
void HostFreeAtPageEnd(void *bytes);
template <typename T>
T *HostNew() {
    void *p = HostAllocate(sizeof(T));
    return p ? new (p) T{} : nullptr;
}
template <typename T>
void HostDelete(T *object) {
    if (!object) return;
    object->~T();
    HostFree(object);
}

// Registrations that follow belong to this library, loaded as `module`.
void BeginLibrary(const std::string &name, const void *module);
// The module is unloaded: its records are no longer read.
void ForgetRecordsOf(const void *module);

}  // namespace rbhost
