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
// continuation. False, with a Syntax error, at the first character or
// literal it cannot read; an unexpected character is shown by its code.
bool Lex(const std::string &source, std::vector<Token> &tokens, ProgramError &error);

}  // namespace lang
