// The stand-in host's built-ins, by kind. Each set's file holds its table.
#pragma once

#include "tools/kaprel-host/members.h"

namespace lang {

BuiltinSet ValueBuiltins();        // numbers, colours, conversions
BuiltinSet TextBuiltins();         // String bytes and lengths, files, arguments
BuiltinSet MemoryBlockBuiltins();  // MemoryBlock bytes through the host's services
BuiltinSet PictureBuiltins();      // Pictures: PNG and BMP files, sizes, pixels

}  // namespace lang
