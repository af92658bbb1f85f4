// Positions in a program and the mistakes reported at them.
#pragma once

#include <string>

namespace lang {

struct Pos {
    int line = 0;    // 1-based
    int column = 0;  // 1-based, in bytes
};

// When a mistake is found: while reading the program, while resolving its
// names and types before it runs, or while it runs; or the run is stopped
// from outside (Ctrl-C, a time limit).
enum class Stage { Syntax, Check, Run, Stop };

// A mistake, passed up as a result by the stage that found it.
struct ProgramError {
    Stage stage = Stage::Syntax;
    Pos pos;
    std::string message;
};

// Names of the language are compared without regard to case.
std::string Lower(const std::string &s);
bool SameName(const std::string &a, const std::string &b);

// The mistake of a statement the host's language has and this one lacks,
// named as the host's language spells it ("Select Case").
std::string NotInPlayground(const std::string &statement);

}  // namespace lang
