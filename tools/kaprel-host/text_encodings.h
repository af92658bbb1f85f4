// The text encodings a program names through Encodings, and conversions
// between them. Shift-JIS goes through the platform's code page 932 (its
// converters on Windows, iconv's CP932 elsewhere), held to the same table on
// every build.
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

// The text of `bytes` read in `from` and written in `to`, into `out`. A byte
// that starts no character of `from`, and a character with no form in `to`,
// becomes "?". False when the platform has no converter for Shift-JIS.
bool ConvertText(const std::string &bytes, const TextEncoding &from, const TextEncoding &to, std::string &out);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(const std::string &bytes);

}  // namespace lang
