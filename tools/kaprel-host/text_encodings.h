// The text encodings a program names through Encodings, and conversions
// between them. Shift-JIS is code page 932 from a table of its own, the same
// on every build, which the tests hold to Windows' converters and iconv's
// CP932.
#pragma once

#include <string>

namespace lang {

enum class EncodingKind { UTF8, ShiftJIS, ASCII, WindowsLatin1, ISOLatin1 };

struct TextEncoding {
    EncodingKind kind;
    const char *name;  // as Encodings names it: "ShiftJIS"
};

// Every encoding there is, in the order Encodings lists them.
const TextEncoding *TextEncodings(size_t &count);
const TextEncoding &EncodingOf(EncodingKind kind);

// The text of `bytes` read in `from` and written in `to`. A byte
// that starts no character of `from`, and a character with no form in `to`,
// becomes "?".
std::string ConvertText(const std::string &bytes, const TextEncoding &from, const TextEncoding &to);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const std::string &bytes);

}  // namespace lang
