// Text in the encodings a program names: Shift-JIS as code page 932, the
// same bytes on every build, and the table it comes from held to the
// system's own converters (Windows' on Windows, iconv's CP932 elsewhere).
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "tests/tools/program_test.h"
#include "tools/kaprel-host/shift_jis_table.h"
#include "tools/kaprel-host/text_encodings.h"

namespace {

using lang::EncodingKind;
using lang::EncodingOf;

std::string Converted(const std::string &bytes, EncodingKind from, EncodingKind to) {
    return lang::ConvertText(bytes, EncodingOf(from), EncodingOf(to));
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

struct Case {
    const char *text;  // UTF-8
    const char *shiftJis;
};

// The characters the platforms' tables treat differently, or that Shift-JIS
// has twice, and some it lacks: "?" for those.
const Case kToShiftJis[] = {
    {"Aあ日本ｶ", "41 82 A0 93 FA 96 7B B6"},
    {"\\~", "5C 7E"},
    {"～〜", "81 60 3F"},                       // U+FF5E, U+301C
    {"∥‖", "81 61 3F"},                        // U+2225, U+2016
    {"－−", "81 7C 3F"},                        // U+FF0D, U+2212
    {"―—", "81 5C 3F"},                        // U+2015, U+2014
    {"￥¥‾", "81 8F 3F 3F"},                    // U+FFE5, U+00A5, U+203E
    {"￠¢￢¬", "81 91 3F 81 CA 3F"},             // U+FFE0, U+00A2, U+FFE2, U+00AC
    {"①Ⅰ≒∵", "87 40 87 54 81 E0 81 E6"},       // NEC row 13 and its twins in JIS X 0208
    {"ⅰ髙﨑纊", "FA 40 FB FC FA B1 FA 5C"},      // IBM extensions, not their NEC-selected twins
    {"\xEE\x80\x80", "F0 40"},                  // U+E000, the first user-defined character
    {"é€😀\xC2\x80", "3F 3F 3F 3F"},
    {"a\xFF" "b\xE3\x81", "61 3F 62 3F 3F"},    // no UTF-8: a "?" a byte
};

TEST(ShiftJisTest, CharactersGetTheFormsOfCodePage932OrAQuestionMark) {
    for (const Case &c : kToShiftJis)
        EXPECT_EQ(Hex(Converted(c.text, EncodingKind::UTF8, EncodingKind::ShiftJIS)), c.shiftJis) << c.text;
}

struct Reading {
    std::string shiftJis;
    const char *text;
};

TEST(ShiftJisTest, BytesReadAsCodePage932WithAQuestionMarkForWhatIsNoCharacter) {
    const Reading readings[] = {
        {Bytes({0x82, 0xA0, 0xB6, 0x5C, 0x7E}), "あｶ\\~"},
        {Bytes({0x81, 0x60, 0x81, 0x61, 0x81, 0x7C}), "～∥－"},
        {Bytes({0x87, 0x90, 0xED, 0x40, 0xEE, 0xEF, 0xFA, 0x40}), "≒纊ⅰⅰ"},  // twins read alike
        {Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}), "?????"},
        {Bytes({0x81, 0x20, 0x41}), "? A"},   // a lead byte before no trail byte is one character
        {Bytes({0x41, 0x82}), "A?"},          // and so is one at the end
        {Bytes({0x85, 0x40, 0x41}), "?A"},    // a pair Shift-JIS leaves empty is one
        {Bytes({0xF0, 0x40}), "\xEE\x80\x80"},
    };
    for (const Reading &r : readings)
        EXPECT_EQ(Converted(r.shiftJis, EncodingKind::ShiftJIS, EncodingKind::UTF8), r.text) << Hex(r.shiftJis);
}

// Every one- and two-byte sequence read, and every character of the Basic
// Multilingual Plane written, folded into one number: the same on every
// build, so that no build's converter differs from another's anywhere.
TEST(ShiftJisTest, TheWholeTableIsTheSameOnEveryBuild) {
    uint64_t hash = 14695981039346656037ull;
    auto fold = [&hash](const std::string &bytes) {
        for (unsigned char b : bytes + '\n') hash = (hash ^ b) * 1099511628211ull;
    };
    for (int lead = 0; lead < 256; ++lead) {
        fold(Converted(Bytes({lead}), EncodingKind::ShiftJIS, EncodingKind::UTF8));
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            fold(Converted(Bytes({lead, trail}), EncodingKind::ShiftJIS, EncodingKind::UTF8));
    }
    std::string character;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        character.clear();
        if (c < 0x80) {
            character += static_cast<char>(c);
        } else if (c < 0x800) {
            character += static_cast<char>(0xC0 | c >> 6);
            character += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            character += static_cast<char>(0xE0 | c >> 12);
            character += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            character += static_cast<char>(0x80 | (c & 0x3F));
        }
        fold(Converted(character, EncodingKind::UTF8, EncodingKind::ShiftJIS));
    }
    EXPECT_EQ(hash, 9497003262828498205ull);
}

// The system's code page 932: the character a sequence reads as (0xFFFF
// for none), and the bytes a character is written as ("" for none).
#ifdef _WIN32
const UINT kShiftJisCodePage = 932;

uint32_t SystemReads(const std::string &bytes) {
    wchar_t wide[2];
    int got = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                  wide, 2);
    return got == 1 ? wide[0] : 0xFFFF;
}

std::string SystemWrites(uint32_t c) {
    wchar_t wide = static_cast<wchar_t>(c);
    char out[2];
    BOOL defaulted = FALSE;
    int got = WideCharToMultiByte(kShiftJisCodePage, 0, &wide, 1, out, 2, nullptr, &defaulted);
    return defaulted || got <= 0 ? std::string() : std::string(out, static_cast<size_t>(got));
}
#else
std::string Iconv(const char *to, const char *from, const std::string &bytes) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    char out[8];
    char *in = const_cast<char *>(bytes.data()), *at = out;
    size_t inLeft = bytes.size(), outLeft = sizeof out;
    bool ok = iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    return ok ? std::string(out, sizeof out - outLeft) : std::string();
}

uint32_t SystemReads(const std::string &bytes) {
    std::string c = Iconv("UTF-32LE", "CP932", bytes);
    if (c.size() != 4) return 0xFFFF;
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(c[static_cast<size_t>(k)]);
    return value;
}

std::string SystemWrites(uint32_t c) {
    std::string in;
    for (int k = 0; k < 4; ++k) in += static_cast<char>(c >> (8 * k));
    return Iconv("CP932", "UTF-32LE", in);
}
#endif

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool IsNoCharacter(int b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// A form the system writes counts where it reads back as the character: one
// byte that is a character alone, or a lead byte and a trail byte.
bool ReadsBack(const std::string &form, uint32_t c) {
    int first = form.empty() ? 0 : static_cast<unsigned char>(form[0]);
    bool shaped = form.size() == 1   ? !IsLead(first) && !IsNoCharacter(first)
                  : form.size() == 2 ? IsLead(first) && IsTrail(static_cast<unsigned char>(form[1]))
                                     : false;
    return shaped && SystemReads(form) == c;
}

std::string Utf8(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
        return out;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// Every pair of the table reads so on this system, and every character of
// the Basic Multilingual Plane is written as the system writes it where that
// reads back as the character, else as "?". The first differences are named.
TEST(ShiftJisTest, TheTableIsCodePage932AsThisSystemHasIt) {
    ASSERT_EQ(SystemReads("A"), uint32_t{'A'}) << "this system has no converter for code page 932";
    int differences = 0;
    auto differ = [&differences](const std::string &what) {
        if (++differences <= 20) ADD_FAILURE() << what;
    };
    int row = 0;
    for (int lead = 0; lead < 0x100; ++lead) {
        if (!IsLead(lead)) continue;
        int column = 0;
        for (int trail = 0; trail < 0x100; ++trail) {
            if (!IsTrail(trail)) continue;
            uint32_t system = SystemReads(Bytes({lead, trail}));
            uint16_t held = lang::kShiftJisPairs[row][column++];
            if (held != (system > 0xFFFE ? lang::kNoShiftJisPair : system))
                differ(Hex(Bytes({lead, trail})) + " reads as " + std::to_string(system) + ", the table has " +
                       std::to_string(held));
        }
        ++row;
    }
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string form = SystemWrites(c);
        std::string expected = ReadsBack(form, c) ? Hex(form) : "3F";
        std::string converted = Hex(Converted(Utf8(c), EncodingKind::UTF8, EncodingKind::ShiftJIS));
        if (converted != expected) differ("U+" + std::to_string(c) + " is written " + converted + ", the system writes " + expected);
    }
    EXPECT_EQ(differences, 0);
}

TEST(ShiftJisTest, JapaneseTextGoesThereAndBack) {
    const std::string text = "吾輩は猫である。名前はまだ無い。ｶﾀｶﾅとABC、表示も。①ⅰ～∥－￥";
    std::string sjis = Converted(text, EncodingKind::UTF8, EncodingKind::ShiftJIS);
    EXPECT_EQ(sjis.find('?'), std::string::npos) << Hex(sjis);
    EXPECT_EQ(Converted(sjis, EncodingKind::ShiftJIS, EncodingKind::UTF8), text);
}

TEST(SingleByteEncodingsTest, LatinAndAsciiHaveTheirOwnBytes) {
    EXPECT_EQ(Hex(Converted("é€", EncodingKind::UTF8, EncodingKind::WindowsLatin1)), "E9 80");
    EXPECT_EQ(Hex(Converted("é€", EncodingKind::UTF8, EncodingKind::ISOLatin1)), "E9 3F");
    EXPECT_EQ(Hex(Converted("Aé", EncodingKind::UTF8, EncodingKind::ASCII)), "41 3F");
    EXPECT_EQ(Converted(Bytes({0x80, 0x81, 0x9F, 0xFF}), EncodingKind::WindowsLatin1, EncodingKind::UTF8), "€?Ÿÿ");
    EXPECT_EQ(Converted(Bytes({0x80, 0xE9}), EncodingKind::ISOLatin1, EncodingKind::UTF8), "\xC2\x80" "é");
    EXPECT_EQ(Converted(Bytes({0x41, 0xE9}), EncodingKind::ASCII, EncodingKind::UTF8), "A?");
}

class EncodingsProgramTest : public kt::ProgramTest {
protected:
    void SetUp() override {
        kt::Library("KaprelText");
        kt::ProgramTest::SetUp();
    }
};

// A Japanese literal made Shift-JIS, cut by KaprelText and shown again.
TEST_F(EncodingsProgramTest, AProgramMakesShiftJisCutsItAndShowsIt) {
    kt::Outcome o = Run(
        "Dim sjis As String = ConvertEncoding(\"日本語テキスト\", Encodings.ShiftJIS)\n"
        "Print LenB(sjis) & \" \" & EncodeHex(kpl_LenMid(sjis, 2, 1), True)\n"
        "Dim part As String = DefineEncoding(kpl_Mid(sjis, 4), Encodings.ShiftJIS)\n"
        "Print ConvertEncoding(part, Encodings.UTF8)\n"
        "Print ConvertEncoding(sjis, Encodings.UTF8) = \"日本語テキスト\"\n"
        "Dim enc As TextEncoding = Encodings.ShiftJIS\n"
        "Print (enc = Encodings.ShiftJIS) & \" \" & (enc = Encodings.UTF8) & \" \" & (enc = Nil)\n"
        "Print EncodeHex(ConvertEncoding(\"〜\", enc))\n");
    ASSERT_FALSE(o.failed) << o.line << ":" << o.column << ": " << o.message;
    EXPECT_EQ(o.printed, "14 96 7B\nテキスト\nTrue\nTrue False False\n3F\n");
}

struct Refusal {
    const char *program;
    lang::Stage stage;
    const char *message;
};

TEST_F(EncodingsProgramTest, MistakesAreNamed) {
    const Refusal refusals[] = {
        {"Print ConvertEncoding(ChrB(&h82) + ChrB(&hA0), Encodings.UTF8)", lang::Stage::Run,
         "it has no encoding and is no UTF-8 (name it first, as DefineEncoding(s, Encodings.ShiftJIS))"},
        {"Dim e As TextEncoding\nPrint ConvertEncoding(\"a\", e)", lang::Stage::Run,
         "Nil object: ConvertEncoding with a TextEncoding that is Nil"},
        {"Dim e As TextEncoding\nPrint DefineEncoding(\"a\", e)", lang::Stage::Run,
         "Nil object: DefineEncoding with a TextEncoding that is Nil"},
        {"Print ConvertEncoding(\"a\", Encodings.EUCJP)", lang::Stage::Check, "Encodings has no member EUCJP"},
        {"Dim e As New TextEncoding", lang::Stage::Check, "New cannot make a TextEncoding"},
    };
    for (const Refusal &r : refusals) {
        kt::Outcome o = Run(r.program);
        EXPECT_TRUE(o.failed) << r.program;
        EXPECT_EQ(static_cast<int>(o.stage), static_cast<int>(r.stage)) << r.program;
        EXPECT_NE(o.message.find(r.message), std::string::npos) << r.program << ": " << o.message;
    }
}

}  // namespace
