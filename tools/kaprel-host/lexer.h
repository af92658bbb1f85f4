// Splits a program into tokens: names, literals, operators and line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kaprel-host/source.h"

namespace lang {

enum class Tok { Name, Integer, Double, String, Color, Op, Newline, End };

struct Token {
    Tok kind;
    Pos pos;
    std::string text;   // a name or an operator as written; a string's bytes
    int32_t integer = 0;
    bool pastMaximum = false;  // 2147483648, an Integer only after a unary minus
    double number = 0;
    uint32_t color = 0;
};

// Comments (' // Rem) are dropped, and so is a line end after a " _"
// continuation. Throws ProgramError (Syntax) on a character or literal it
// cannot read; an unexpected character is shown by its code.
std::vector<Token> Lex(const std::string &source);

}  // namespace lang
