/*
 * Turns a file's raw bytes into text by looking at how they begin. ProgramText first refuses the
 * marks in kUnread, then sends UTF-16 with a mark to FromUtf16, then refuses what looks like
 * unmarked UTF-16, and passes everything else through unchanged. FromUtf16 decodes unit by unit,
 * joins surrogate pairs and appends UTF-8, stopping at the first broken character.
 */
#include "tools/kaprel-host/program_text.h"

#include <cstdint>
#include <utility>

namespace lang {

namespace {

// Byte-order marks of encodings the tool does not read, longest first where
// one starts another.
struct Mark {
    const char *bytes;
    // Given outright because some marks contain NUL bytes, at which a C string would end.
    size_t size;
    const char *encoding;
};

const Mark kUnread[] = {
    {"\x00\x00\xFE\xFF", 4, "UTF-32 (big-endian)"},
    {"\xFF\xFE\x00\x00", 4, "UTF-32 (little-endian)"},
    {"\xDD\x73\x66\x73", 4, "UTF-EBCDIC"},
    {"\x84\x31\x95\x33", 4, "GB 18030"},
    {"\x2B\x2F\x76", 3, "UTF-7"},
    {"\xF7\x64\x4C", 3, "UTF-1"},
    {"\x0E\xFE\xFF", 3, "SCSU"},
    {"\xFB\xEE\x28", 3, "BOCU-1"},
};

const char kSaveAs[] = ", which kaprel-host does not read (save it as UTF-8, ANSI or Unicode)";

bool StartsWith(const std::string &bytes, const char *mark, size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, mark, size) == 0;
}

// Picks one to four bytes by the size of cp, which must be at most 0x10FFFF. 0x20AC takes three:
// 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, so E2 82 AC.
void AppendUtf8(std::string &out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 after its byte-order mark, into UTF-8.
bool FromUtf16(const std::string &bytes, bool bigEndian, std::string &text, std::string &problem) {
    const char *encoding = bigEndian ? "UTF-16 (big-endian)" : "UTF-16 (little-endian)";
    auto unit = [&](size_t k) {
        uint32_t a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
        return bigEndian ? a << 8 | b : b << 8 | a;
    };
    text.clear();
    text.reserve(bytes.size());
    int line = 1;
    // Starts at 2 to step over the mark.
    for (size_t k = 2; k < bytes.size(); k += 2) {
        const char *broken = nullptr;
        uint32_t cp = 0;
        if (k + 1 >= bytes.size()) {
            broken = "ends in half a character";
        } else {
            cp = unit(k);
            if (cp >= 0xD800 && cp <= 0xDBFF && k + 3 < bytes.size() && unit(k + 2) >= 0xDC00 && unit(k + 2) <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step of k
                // below skips the second half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(k + 2) - 0xDC00);
                k += 2;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                broken = "has half of a surrogate pair";
            }
        }
        if (broken) {
            problem = std::string("it is ") + encoding + " and " + broken + " on line " + std::to_string(line);
            // The text decoded before the broken character stays in text.
            return false;
        }
        // A CR directly before an LF is not counted, so CR LF is one line; a lone CR or LF counts
        // by itself.
        if (cp == '\n' || (cp == '\r' && !(k + 3 < bytes.size() && unit(k + 2) == '\n'))) ++line;
        AppendUtf8(text, cp);
    }
    return true;
}

}  // namespace

bool ProgramText(std::string bytes, std::string &text, std::string &problem) {
    // Must precede the two-byte tests: the UTF-32 little-endian mark begins with FF FE and would
    // otherwise be read as UTF-16.
    for (const Mark &m : kUnread) {
        if (StartsWith(bytes, m.bytes, m.size)) {
            problem = std::string("it is in ") + m.encoding + kSaveAs;
            return false;
        }
    }
    if (StartsWith(bytes, "\xFF\xFE", 2)) return FromUtf16(bytes, false, text, problem);
    if (StartsWith(bytes, "\xFE\xFF", 2)) return FromUtf16(bytes, true, text, problem);
    // Without a mark, UTF-16 shows as a NUL beside each ASCII character.
    if (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0')) {
        problem = std::string("it looks like UTF-16 (") + (bytes[1] == '\0' ? "little" : "big") +
                  "-endian) without a byte-order mark" + kSaveAs;
        return false;
    }
    text = std::move(bytes);
    return true;
}

}  // namespace lang
