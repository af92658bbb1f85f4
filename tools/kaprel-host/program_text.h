// A program file's bytes as the text the lexer reads. UTF-8 and the bytes of
// a code page are read as they are; UTF-16 with its byte-order mark, as
// Notepad saves "Unicode" and "Unicode big endian", is read as the same
// text in UTF-8, so its strings hold UTF-8 as a UTF-8 program's do.
#pragma once

#include <string>

namespace lang {

// False with the reason in `problem`: an encoding the tool does not read,
// named, or UTF-16 with a broken character, and the line it is on.
bool ProgramText(std::string bytes, std::string &text, std::string &problem);

}  // namespace lang
