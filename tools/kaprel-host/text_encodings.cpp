#include "tools/kaprel-host/text_encodings.h"

#include <cstdint>
#include <vector>

#include "tools/kaprel-host/shift_jis_table.h"

namespace lang {

namespace {

const TextEncoding kEncodings[] = {
    {EncodingKind::UTF8, "UTF8"},
    {EncodingKind::ShiftJIS, "ShiftJIS"},
    {EncodingKind::ASCII, "ASCII"},
    {EncodingKind::WindowsLatin1, "WindowsLatin1"},
    {EncodingKind::ISOLatin1, "ISOLatin1"},
};

const uint32_t kNone = 0xFFFFFFFF;  // no character: written as "?"

// --- UTF-8 -------------------------------------------------------------

// The character at bytes[i], advancing i; kNone for a byte that starts no
// well-formed sequence (overlong forms and surrogates included).
uint32_t NextUtf8(const std::string &bytes, size_t &i) {
    unsigned char b = static_cast<unsigned char>(bytes[i++]);
    if (b < 0x80) return b;
    int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (more < 0 || bytes.size() - i < static_cast<size_t>(more)) return kNone;
    uint32_t c = b & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        unsigned char t = static_cast<unsigned char>(bytes[i + k]);
        if ((t & 0xC0) != 0x80) return kNone;
        c = c << 6 | (t & 0x3F);
    }
    static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNone;
    i += more;
    return c;
}

void PutUtf8(uint32_t c, std::string &out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// --- Windows Latin 1 (code page 1252): Latin 1 but for 0x80 to 0x9F -----

const uint16_t kWindowsLatin1High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t WindowsLatin1Char(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    return kWindowsLatin1High[b - 0x80] ? kWindowsLatin1High[b - 0x80] : kNone;
}

int WindowsLatin1Byte(uint32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int k = 0; k < 32; ++k)
        if (kWindowsLatin1High[k] == c) return 0x80 + k;
    return -1;
}

// --- Shift-JIS as code page 932 ---------------------------------------
//
// Text is cut into characters as KaprelText cuts it (a lead byte and a trail
// byte, or one byte). The pairs come from one table (shift_jis_table.cpp),
// so that every build reads and writes the same bytes. The single bytes are
// ASCII and the half-width katakana; 80, A0 and FD to FF are no characters,
// as Windows reads some of them and iconv none. A character's form is the
// first pair that reads as it, except that NEC's selection of IBM's
// extensions (lead bytes ED and EE) gives way to their twins, as both
// systems write them. So a character has a Shift-JIS form only when that
// form reads back as it: iconv's one-way forms (U+301C, U+2016, U+2212,
// U+00A5, U+203E, ... into the characters code page 932 reads as U+FF5E,
// U+2225, U+FF0D, "\" and "~") have none.

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }
int TrailIndex(unsigned char trail) { return trail <= 0x7E ? trail - 0x40 : trail - 0x80 + 63; }

uint32_t PairChar(unsigned char lead, unsigned char trail) {
    uint16_t c = kShiftJisPairs[LeadIndex(lead)][TrailIndex(trail)];
    return c == kNoShiftJisPair ? kNone : c;
}

// 80, A0 and FD to FF are none, nor is a lead byte alone.
uint32_t SingleChar(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);  // half-width katakana
    return kNone;
}

// Each character's form, lead byte high, made from the table at first use:
// 0 for none.
const std::vector<uint16_t> &Forms() {
    static const std::vector<uint16_t> forms = [] {
        std::vector<uint16_t> made(0x10000, 0);
        for (int lead = 0; lead < 0x100; ++lead) {
            if (!IsLead(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrail(static_cast<unsigned char>(trail))) continue;
                uint32_t c = PairChar(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
                if (c == kNone) continue;
                uint16_t &form = made[c];
                bool selected = form >> 8 == 0xED || form >> 8 == 0xEE;
                if (form == 0 || selected) form = static_cast<uint16_t>(lead << 8 | trail);
            }
        }
        return made;
    }();
    return forms;
}

uint32_t NextShiftJis(const std::string &bytes, size_t &i) {
    const unsigned char *at = reinterpret_cast<const unsigned char *>(bytes.data()) + i;
    if (IsLead(at[0]) && i + 1 < bytes.size() && IsTrail(at[1])) {
        i += 2;
        return PairChar(at[0], at[1]);
    }
    i += 1;
    return SingleChar(at[0]);
}

void PutShiftJis(uint32_t c, std::string &out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
        out += static_cast<char>(0xA1 + (c - 0xFF61));
    } else if (uint16_t form = c <= 0xFFFF ? Forms()[c] : 0) {
        out += static_cast<char>(form >> 8);
        out += static_cast<char>(form & 0xFF);
    } else {
        out += '?';
    }
}

// --- any encoding ---------------------------------------------------------

uint32_t NextChar(EncodingKind kind, const std::string &bytes, size_t &i) {
    switch (kind) {
        case EncodingKind::UTF8: return NextUtf8(bytes, i);
        case EncodingKind::ShiftJIS: return NextShiftJis(bytes, i);
        default: break;
    }
    unsigned char b = static_cast<unsigned char>(bytes[i++]);
    if (kind == EncodingKind::ASCII) return b < 0x80 ? b : kNone;
    if (kind == EncodingKind::WindowsLatin1) return WindowsLatin1Char(b);
    return b;  // ISO Latin 1 is the first 256 characters
}

void PutChar(EncodingKind kind, uint32_t c, std::string &out) {
    if (c == kNone) {
        out += '?';
        return;
    }
    int byte = -1;
    switch (kind) {
        case EncodingKind::UTF8: return PutUtf8(c, out);
        case EncodingKind::ShiftJIS: return PutShiftJis(c, out);
        case EncodingKind::ASCII: byte = c < 0x80 ? static_cast<int>(c) : -1; break;
        case EncodingKind::WindowsLatin1: byte = WindowsLatin1Byte(c); break;
        case EncodingKind::ISOLatin1: byte = c < 0x100 ? static_cast<int>(c) : -1; break;
    }
    out += byte < 0 ? '?' : static_cast<char>(byte);
}

}  // namespace

const TextEncoding *TextEncodings(size_t &count) {
    count = sizeof kEncodings / sizeof kEncodings[0];
    return kEncodings;
}

const TextEncoding &EncodingOf(EncodingKind kind) {
    for (const TextEncoding &e : kEncodings)
        if (e.kind == kind) return e;
    return kEncodings[0];
}

std::string ConvertText(const std::string &bytes, const TextEncoding &from, const TextEncoding &to) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) PutChar(to.kind, NextChar(from.kind, bytes, i), out);
    return out;
}

bool IsUtf8(const std::string &bytes) {
    for (size_t i = 0; i < bytes.size();)
        if (NextUtf8(bytes, i) == kNone) return false;
    return true;
}

}  // namespace lang
