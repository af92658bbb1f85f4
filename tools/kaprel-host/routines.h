// Calls a library's registered routine with a program's values: each value
// passed as its declared type (a String as a new host String, kept for the
// call), the result taken back as a value (a String's bytes copied and the
// String released, a new object adopted).
#pragma once

#include <vector>

#include "tools/kaprel-host/members.h"

namespace lang {

// args: the object first for a member, then the declared parameters. A
// String the host cannot make stops the program at `pos`, in `context`.
Value CallLibraryRoutine(const Callable &callable, const std::vector<Value> &args, Pos pos, Context &context);
Value GetRoutineProperty(const PropertyAccess &property, const Value &object);
void SetRoutineProperty(const PropertyAccess &property, const Value &object, const Value &value, Pos pos,
                        Context &context);

}  // namespace lang
