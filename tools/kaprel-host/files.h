// Whole files as bytes, for programs and their built-ins.
#pragma once

#include <string>

namespace lang {

// True for a folder (which fopen may open but never reads).
bool IsFolder(const std::string &path);

// False with the reason in `problem` when the file cannot be read or written.
// A file longer than a String holds is not read; memory that runs out while
// reading throws std::bad_alloc.
bool ReadBytes(const std::string &path, std::string &bytes, std::string &problem);
bool WriteBytes(const std::string &path, const std::string &bytes, std::string &problem);

}  // namespace lang
