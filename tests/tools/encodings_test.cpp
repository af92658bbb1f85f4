// Text in the encodings a program names: Shift-JIS through the platform's
// code page 932, the same bytes on every build.
#include <cstdint>
#include <string>

#include "tests/tools/program_test.h"
#include "tools/kaprel-host/text_encodings.h"

namespace {

using lang::EncodingKind;
using lang::EncodingOf;

std::string Converted(const std::string &bytes, EncodingKind from, EncodingKind to) {
    std::string out;
    EXPECT_TRUE(lang::ConvertText(bytes, EncodingOf(from), EncodingOf(to), out));
    return out;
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
