// Checks a program before it runs: resolves every name to a variable, a
// method or a property, every call to one declaration (overloads chosen by
// their parameter lists, then by the type the result is assigned to), every
// expression to a type. Mistakes are found here, before any output.
#pragma once

#include "tools/kaprel-host/ast.h"
#include "tools/kaprel-host/catalogue.h"

namespace lang {

// False, with a Check error, at the first mistake.
bool CheckProgram(Program &program, const Catalogue &catalogue, ProgramError &error);

}  // namespace lang
