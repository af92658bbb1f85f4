// Reads a program in the host language's subset:
//   Dim a[, b] As [New] Type [= expr]
//   target = expr
//   call [args]            (a method called as a statement, with or without ( ))
//   If expr Then ... [ElseIf expr Then ...] [Else ...] End If   (or on one line)
//   For v [As Type] = a To b [Step s] ... Next [v]
//   While expr ... Wend
//   Do [Until expr] ... Loop [Until expr]
//   Exit [For [v] | While | Do]
//   Print [expr]
// with Or, And, Not, = <> < > <= >=, &, + -, * / \ Mod, unary -, calls,
// members, New Class[(args)], and Integer, Double, String, Color (&cRRGGBB),
// True, False and Nil literals.
#pragma once

#include <string>

#include "tools/kaprel-host/ast.h"

namespace lang {

// False, with a Syntax error, at the first mistake; a statement of the
// host's language that this one lacks is named as such.
bool Parse(const std::string &source, Program &program, ProgramError &error);

}  // namespace lang
