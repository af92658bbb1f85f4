// Whole files as bytes, for programs and their built-ins. Paths are UTF-8;
// on Windows they reach the system through its wide-character calls, so
// that a file may be named in any language whatever the code page.
#pragma once

#include <cstdio>
#include <string>

namespace lang {

// True for a folder (which fopen may open but never reads).
bool IsFolder(const std::string &path);

// True when the file can be opened for reading.
bool FileExists(const std::string &path);

// The file's size in bytes, or -1 when the system does not say.
long long FileSize(const std::string &path);

// The path from the top of the file system: a relative one from the current
// folder, with "." and ".." taken away; as it is when the system cannot say.
std::string AbsolutePath(const std::string &path);

// fopen for a UTF-8 path; nullptr with errno set as fopen sets it.
std::FILE *OpenFile(const std::string &path, const char *mode);

// False with the reason in `problem` when the file cannot be read or written.
// A file longer than a String holds is not read, nor one there is no memory
// for (the reason then is kNoMemoryForItsBytes).
extern const char kNoMemoryForItsBytes[];
bool ReadBytes(const std::string &path, std::string &bytes, std::string &problem);
bool WriteBytes(const std::string &path, const std::string &bytes, std::string &problem);

#ifdef _WIN32
// UTF-8 and UTF-16, for the system's wide-character calls.
std::wstring Utf16(const std::string &utf8);
std::string Utf8(const wchar_t *utf16);
#endif

}  // namespace lang
