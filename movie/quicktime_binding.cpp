// Binding QuickTime at run time: find the module, resolve its three entries
// in order, and keep the dispatcher.
#include <cstring>

#include "movie/quicktime.h"

namespace qt {

namespace {

// The module's full path: the one already loaded, else the system
// directory's. Every length is checked; a path that does not fit means no
// load at all, never a cut or relative one.
bool ModulePath(char (&path)[MAX_PATH], bool &alreadyLoaded) {
    HMODULE loaded = GetModuleHandleA(QT_MODULE_NAME);
    alreadyLoaded = loaded != nullptr;
    if (loaded) {
        DWORD n = GetModuleFileNameA(loaded, path, MAX_PATH);
        return n > 0 && n < MAX_PATH;  // MAX_PATH: cut
    }
    UINT n = GetSystemDirectoryA(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return false;  // none, or the size it would need
    const size_t name = std::strlen(QT_MODULE_NAME);
    if (n + 1 + name >= MAX_PATH) return false;
    path[n] = '\\';
    std::memcpy(path + n + 1, QT_MODULE_NAME, name + 1);
    return true;
}

// All three entries, or null at the first one missing.
QTDispatcher ResolveEntries(HMODULE module) {
    if (!GetProcAddress(module, QT_ENTRY_CALL_COMPONENT_WITH_STORAGE)) return nullptr;
    if (!GetProcAddress(module, QT_ENTRY_CALL_COMPONENT)) return nullptr;
    FARPROC dispatcher = GetProcAddress(module, QT_ENTRY_DISPATCHER);
    return dispatcher ? reinterpret_cast<QTDispatcher>(reinterpret_cast<void *>(dispatcher)) : nullptr;
}

}  // namespace

bool Bind(Binding &binding) {
    if (binding.dispatcher) return true;
    char path[MAX_PATH];
    bool alreadyLoaded = false;
    if (!ModulePath(path, alreadyLoaded)) return false;
    HMODULE module = LoadLibraryA(path);
    if (!module) return false;
    QTDispatcher dispatcher = ResolveEntries(module);
    // A module found loaded is held by whoever loaded it (the host, or this
    // library before it was unloaded and loaded again); one that cannot
    // serve is let go. Later binds then pile up no references.
    if (alreadyLoaded || !dispatcher) FreeLibrary(module);
    if (!dispatcher) return false;
    binding.dispatcher = dispatcher;
    return true;
}

intptr_t Dispatch(Binding &binding, uint32_t selector, const intptr_t *args, int32_t argc, intptr_t unbound) {
    if (!Bind(binding)) return unbound;
    return binding.dispatcher(selector, args, argc);
}

namespace {
Binding libraryBinding;  // constant-initialised: nothing runs at load
}

Binding &LibraryBinding() { return libraryBinding; }

}  // namespace qt
