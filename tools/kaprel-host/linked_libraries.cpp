/*
 * Builds tables that pair entry names with function addresses and hands each to KaprelLinkModule
 * under a module name. The plug-in tables share the entry name REALPluginMain, so the module name
 * tells them apart, while the functions themselves need distinct linker names. main calls
 * LinkLibraries before it runs a command, since the commands load libraries by name.
 */
#include "tools/kaprel-host/linked_libraries.h"

#include <cstdint>

#include "contracts/quicktime_dispatch.h"
#include "platform/quicktime/standin_control.h"
#include "platform/quicktime/standin_files.h"
#include "platform/win32/linked_modules.h"

// Each library's entry under its own name (the libraries' build gives it).
extern "C" void KaprelText_REALPluginMain(void *(*resolver)(const char *));
extern "C" void KaprelSurface_REALPluginMain(void *(*resolver)(const char *));
extern "C" void KaprelMovie_REALPluginMain(void *(*resolver)(const char *));

// The stand-in QuickTime's entries.
extern "C" intptr_t theQuickTimeDispatcher(uint32_t selector, const intptr_t *args, int32_t argc);
extern "C" intptr_t _CallComponent(void);
extern "C" intptr_t _CallComponentFunctionWithStorage(void);
extern "C" const QTStandInControl *KaprelQuickTimeStandInControl(void);
extern "C" const QTStandInFiles *KaprelQuickTimeStandInFiles(void);

namespace lang {

namespace {

template <typename F>
FARPROC Entry(F *function) {
    // The step through void * brings functions of different signatures to the one pointer type a
    // table holds; whoever calls an entry must cast it back to its own signature first.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void *>(function));
}

// The pair of nulls marks the end of a table, as LinkLibraries passes no count with it.
const KaprelModuleEntry kText[] = {{"REALPluginMain", Entry(&KaprelText_REALPluginMain)}, {nullptr, nullptr}};
const KaprelModuleEntry kSurface[] = {{"REALPluginMain", Entry(&KaprelSurface_REALPluginMain)}, {nullptr, nullptr}};
const KaprelModuleEntry kMovie[] = {{"REALPluginMain", Entry(&KaprelMovie_REALPluginMain)}, {nullptr, nullptr}};
const KaprelModuleEntry kQuickTime[] = {
    {QT_ENTRY_CALL_COMPONENT_WITH_STORAGE, Entry(&_CallComponentFunctionWithStorage)},
    {QT_ENTRY_CALL_COMPONENT, Entry(&_CallComponent)},
    {QT_ENTRY_DISPATCHER, Entry(&theQuickTimeDispatcher)},
    {QT_STANDIN_CONTROL_ENTRY, Entry(&KaprelQuickTimeStandInControl)},
    {QT_STANDIN_FILES_ENTRY, Entry(&KaprelQuickTimeStandInFiles)},
    {nullptr, nullptr},
};

}  // namespace

void LinkLibraries() {
    KaprelLinkModule("KaprelText", kText);
    KaprelLinkModule("KaprelSurface", kSurface);
    KaprelLinkModule("KaprelMovie", kMovie);
    KaprelLinkModule(QT_MODULE_NAME, kQuickTime);
}

}  // namespace lang
