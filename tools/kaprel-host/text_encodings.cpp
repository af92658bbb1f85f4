#include "tools/kaprel-host/text_encodings.h"

#include <cstdint>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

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

// --- Shift-JIS through code page 932 ------------------------------------
//
// Text is cut into characters as KaprelText cuts it (a lead byte and a trail
// byte, or one byte), and each character goes through the platform on its
// own, so that the platforms' different ways with bad input never show.
// Where the platforms differ on good input, the rule is the round trip: a
// character has a Shift-JIS form only when that form reads back as it, which
// leaves out iconv's one-way forms (U+301C, U+2016, U+2212, U+00A5, U+203E,
// ... into the characters code page 932 reads as U+FF5E, U+2225, U+FF0D, "\"
// and "~"), and the single bytes 80, A0 and FD to FF are no characters,
// as Windows reads some of them and iconv none.

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool IsNoCharacter(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

#ifdef _WIN32
const UINT kShiftJisCodePage = 932;

uint32_t PlatformShiftJisChar(const unsigned char *bytes, int n) {
    wchar_t wide[2];
    int got = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char *>(bytes), n,
                                  wide, 2);
    return got == 1 ? wide[0] : kNone;
}

// A Windows without the East Asian code pages reads not even "A" in 932.
bool HaveShiftJis() {
    const unsigned char a = 'A';
    return PlatformShiftJisChar(&a, 1) == 'A';
}

int PlatformShiftJisForm(uint32_t c, unsigned char *out) {
    wchar_t wide = static_cast<wchar_t>(c);
    BOOL defaulted = FALSE;
    int got = WideCharToMultiByte(kShiftJisCodePage, 0, &wide, 1, reinterpret_cast<char *>(out), 2, nullptr,
                                  &defaulted);
    return defaulted ? 0 : got;
}
#else
struct Iconv {
    iconv_t toUtf32 = iconv_open("UTF-32LE", "CP932");
    iconv_t fromUtf32 = iconv_open("CP932", "UTF-32LE");
    bool ok() const { return toUtf32 != reinterpret_cast<iconv_t>(-1) && fromUtf32 != reinterpret_cast<iconv_t>(-1); }
};

Iconv &Converters() {
    static Iconv converters;
    return converters;
}

bool HaveShiftJis() { return Converters().ok(); }

// Gives the bytes written, or -1 when iconv refuses the input.
int Run(iconv_t cd, const void *in, size_t inSize, void *out, size_t outSize) {
    char *inPtr = static_cast<char *>(const_cast<void *>(in));
    char *outPtr = static_cast<char *>(out);
    size_t inLeft = inSize, outLeft = outSize;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return -1;
    return static_cast<int>(outSize - outLeft);
}

uint32_t PlatformShiftJisChar(const unsigned char *bytes, int n) {
    unsigned char out[8];
    if (Run(Converters().toUtf32, bytes, static_cast<size_t>(n), out, sizeof out) != 4) return kNone;
    return static_cast<uint32_t>(out[0]) | static_cast<uint32_t>(out[1]) << 8 | static_cast<uint32_t>(out[2]) << 16 |
           static_cast<uint32_t>(out[3]) << 24;
}

int PlatformShiftJisForm(uint32_t c, unsigned char *out) {
    unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
    int got = Run(Converters().fromUtf32, in, sizeof in, out, 2);
    return got < 0 ? 0 : got;
}
#endif

uint32_t NextShiftJis(const std::string &bytes, size_t &i) {
    const unsigned char *at = reinterpret_cast<const unsigned char *>(bytes.data()) + i;
    int n = IsLead(at[0]) && i + 1 < bytes.size() && IsTrail(at[1]) ? 2 : 1;
    i += static_cast<size_t>(n);
    if (n == 1 && (IsLead(at[0]) || IsNoCharacter(at[0]))) return kNone;
    return PlatformShiftJisChar(at, n);
}

void PutShiftJis(uint32_t c, std::string &out) {
    unsigned char form[2];
    int n = c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF) ? PlatformShiftJisForm(c, form) : 0;
    bool good = (n == 1 && !IsLead(form[0]) && !IsNoCharacter(form[0])) ||
                (n == 2 && IsLead(form[0]) && IsTrail(form[1]));
    if (good && PlatformShiftJisChar(form, n) == c) {
        out.append(reinterpret_cast<const char *>(form), static_cast<size_t>(n));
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

bool ConvertText(const std::string &bytes, const TextEncoding &from, const TextEncoding &to, std::string &out) {
    if ((from.kind == EncodingKind::ShiftJIS || to.kind == EncodingKind::ShiftJIS) && !HaveShiftJis()) return false;
    out.clear();
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) PutChar(to.kind, NextChar(from.kind, bytes, i), out);
    return true;
}

bool IsUtf8(const std::string &bytes) {
    for (size_t i = 0; i < bytes.size();)
        if (NextUtf8(bytes, i) == kNone) return false;
    return true;
}

}  // namespace lang
