// The stand-in host's built-ins, by kind. Each set's file holds its table.
#pragma once

#include <string>

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/members.h"

namespace lang {

BuiltinSet ValueBuiltins();        // numbers, colours, conversions
BuiltinSet TextBuiltins();         // String bytes and lengths, files, arguments
BuiltinSet MemoryBlockBuiltins();  // MemoryBlock bytes through the host's services
BuiltinSet PictureBuiltins();      // Pictures: PNG and BMP files, sizes, pixels
BuiltinSet MovieBuiltins();        // Movies and players of the stand-in QuickTime, FolderItems
BuiltinSet ProcessBuiltins();      // the tool's own memory

// Loads the stand-in QuickTime beside the tool, if it is there, before any
// library binds QuickTime.
void LoadStandInQuickTime();
// Turns the stand-in QuickTime's log of calls on or off, if it is loaded.
void RecordQuickTimeCalls(bool on);

// A service of the host, as the libraries reach it; a missing one stops the
// program (and is null).
template <typename Fn>
Fn HostService(Invocation &call, const char *name) {
    void *address = rbhost::Resolve(name);
    if (!address) call.Fail(std::string("this host lacks the service ") + name);
    return reinterpret_cast<Fn>(address);
}

}  // namespace lang
