/*
 * Cuts a program's source into tokens in one pass from left to right. Run looks at the character
 * under the cursor `i` and picks a reader, which moves the cursor past what it read and either
 * adds a token or records a mistake; the first mistake ends the pass. Blanks and comments leave no
 * token, while a line end does, unless the line is continued. The readers share `line` and
 * `lineStart`, from which positions are counted, so both must be brought up to date whenever a
 * line break is passed.
 */
#include "tools/kaprel-host/lexer.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "tools/kaprel-host/values.h"

namespace lang {

namespace {

// The casts here and below matter: the <cctype> functions are undefined for a negative char, which
// a byte of 0x80 or more can be.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// A character as a message shows it: printable ASCII quoted, any other by
// its code, so that a NUL, a control byte or a character of another script
// neither cuts the message off nor shows as something else.
std::string CharacterAt(const std::string &s, size_t i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char code[32];
    if (b > 0x20 && b < 0x7F) return std::string("character '") + s[i] + "'";
    if (b < 0x80) {
        std::snprintf(code, sizeof code, "character \\x%02X", b);
        return code;
    }
    // A UTF-8 sequence: its lead byte, how many bytes follow, and the
    // range of the first of them (no overlong forms, no surrogates).
    int follow = 0;
    unsigned char low = 0x80, high = 0xBF;
    uint32_t cp = 0;
    // A lead byte outside these three ranges leaves `follow` at 0 and is shown as a bare byte.
    if (b >= 0xC2 && b <= 0xDF) {
        follow = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        follow = 2;
        cp = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        follow = 3;
        cp = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    }
    // The last byte of the sequence has to lie within the source.
    bool whole = follow > 0 && i + static_cast<size_t>(follow) < s.size();
    for (int k = 1; whole && k <= follow; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) whole = false;
        // Each following byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC, shown as
        // U+20AC.
        cp = cp << 6 | (c & 0x3F);
    }
    if (!whole) {
        std::snprintf(code, sizeof code, "byte \\x%02X", b);
        return code;
    }
    std::snprintf(code, sizeof code, "character U+%04X", static_cast<unsigned>(cp));
    return code;
}

// Holds a reference to the source, which must outlive it.
struct Lexer {
    explicit Lexer(const std::string &source) : s(source) {}

    const std::string &s;
    size_t i = 0;
    int line = 1;
    size_t lineStart = 0;
    std::vector<Token> out;
    bool failed = false;
    ProgramError error;

    // Columns count bytes from 1, so a tab is one column and a two-byte letter is two.
    Pos Here() const { return Pos{line, static_cast<int>(i - lineStart) + 1}; }
    // Gives NUL past the end, so looking ahead needs no length check.
    char At(size_t k) const { return k < s.size() ? s[k] : '\0'; }

    // The first mistake ends the reading.
    void Fail(Pos pos, const std::string &message) {
        // Only records the mistake; a reader has to return right after it, and Run then sees
        // `failed`.
        failed = true;
        error = ProgramError{Stage::Syntax, pos, message};
    }

    void Push(Tok kind, Pos pos, std::string text = {}) {
        Token t;
        t.kind = kind;
        t.pos = pos;
        t.text = std::move(text);
        out.push_back(std::move(t));
    }

    // To be called once the cursor is past the line break, since the new line starts at `i`.
    void NewLine() {
        ++line;
        lineStart = i;
    }

    void SkipToLineEnd() {
        while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
    }

    // " _" at the end of a line (before any comment) joins the next line.
    bool Continuation() {
        // An underscore with a name character after it starts a name such as _x.
        if (s[i] != '_' || IsNameChar(At(i + 1))) return false;
        if (i > 0 && !std::isspace(static_cast<unsigned char>(s[i - 1]))) return false;
        size_t k = i + 1;
        while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
        if (k < s.size() && s[k] != '\n' && s[k] != '\r' && s[k] != '\'' &&
            !(s[k] == '/' && At(k + 1) == '/'))
            return false;
        // Until here the cursor has not moved, so a refusal leaves the underscore to be read as a
        // name. From here on the line is joined: its break is passed without a Newline token, and
        // \r\n counts as one break.
        i = k;
        SkipToLineEnd();
        if (At(i) == '\r') ++i;
        if (At(i) == '\n') ++i;
        NewLine();
        return true;
    }

    void Number() {
        Pos pos = Here();
        size_t start = i;
        while (IsDigit(At(i))) ++i;
        bool isDouble = false;
        // The point belongs to the number only with a digit after it; otherwise it is left as an
        // operator.
        if (At(i) == '.' && IsDigit(At(i + 1))) {
            isDouble = true;
            ++i;
            while (IsDigit(At(i))) ++i;
        }
        // An exponent needs a digit, with or without a sign before it. Without one the "e" stays,
        // and the check below reports 1e as a number running into a name.
        if ((At(i) == 'e' || At(i) == 'E') &&
            (IsDigit(At(i + 1)) || ((At(i + 1) == '+' || At(i + 1) == '-') && IsDigit(At(i + 2))))) {
            isDouble = true;
            // Passes the "e" and the character after it, be it a sign or the first digit.
            i += 2;
            while (IsDigit(At(i))) ++i;
        }
        if (IsNameChar(At(i))) return Fail(Here(), "a number runs into a name here");
        std::string text = s.substr(start, i - start);
        Token t;
        t.pos = pos;
        t.text = text;
        if (isDouble) {
            t.kind = Tok::Double;
            ParseDouble(text.data(), text.data() + text.size(), t.number);
        } else {
            long long value = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), value);
            // 2147483648 is one too many, yet with a minus before it it is the smallest Integer,
            // and the minus is a token of its own. So it is let through, stored as INT32_MIN and
            // marked by pastMaximum.
            const long long pastMaximum = static_cast<long long>(INT32_MAX) + 1;
            if (r.ec != std::errc() || value > pastMaximum) return Fail(pos, "the integer " + text + " is too large for an Integer");
            t.kind = Tok::Integer;
            t.pastMaximum = value == pastMaximum;
            t.integer = t.pastMaximum ? INT32_MIN : static_cast<int32_t>(value);
        }
        out.push_back(t);
    }

    // &hFF is an Integer (up to 8 digits, wrapping as the host does);
    // &cRRGGBB a Color.
    void Ampersand() {
        Pos pos = Here();
        char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(At(i + 1))));
        // Without a hexadecimal digit in third place this is the operator. Blanks matter: "x &
        // cat" joins, while "x &cat" starts a Color at "ca" and is refused at the "t".
        if ((kind == 'h' || kind == 'c') && IsHex(At(i + 2))) {
            size_t start = i + 2;
            size_t k = start;
            while (IsHex(At(k))) ++k;
            if (IsNameChar(At(k))) return Fail(Pos{line, static_cast<int>(k - lineStart) + 1}, "a hexadecimal literal runs into a name here");
            std::string digits = s.substr(start, k - start);
            // 0 means that no exact count is asked; &h then takes one to eight digits.
            size_t expected = kind == 'c' ? 6 : 0;
            if ((expected && digits.size() != expected) || digits.size() > 8)
                return Fail(pos, kind == 'c' ? "a Color literal has six hexadecimal digits, &cRRGGBB"
                                      : "a hexadecimal literal has at most eight digits");
            uint32_t value = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            Token t;
            t.pos = pos;
            t.text = s.substr(i, k - i);
            if (kind == 'c') {
                t.kind = Tok::Color;
                t.color = value;
            } else {
                t.kind = Tok::Integer;
                // The same 32 bits read as signed: &hFFFFFFFF is -1.
                t.integer = static_cast<int32_t>(value);
            }
            out.push_back(t);
            i = k;
            return;
        }
        ++i;
        Push(Tok::Op, pos, "&");
    }

    // "..." with "" standing for one quote; the bytes are kept as written.
    void String() {
        Pos pos = Here();
        ++i;
        std::string bytes;
        for (;;) {
            // A string may not run over a line end; the mistake is placed at its opening quote,
            // not where the line ends.
            if (i >= s.size() || s[i] == '\n' || s[i] == '\r') return Fail(pos, "this string has no closing quote");
            if (s[i] == '"') {
                // Two quotes add one and the string goes on: "a""b" holds a"b.
                if (At(i + 1) == '"') {
                    bytes.push_back('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            bytes.push_back(s[i++]);
        }
        Push(Tok::String, pos, bytes);
    }

    void Operator() {
        Pos pos = Here();
        static const char *const kTwo[] = {"<>", "<=", ">="};
        // Tried before the single characters, or "<=" would come out as "<" and "=".
        for (const char *op : kTwo) {
            if (s.compare(i, 2, op) == 0) {
                i += 2;
                Push(Tok::Op, pos, op);
                return;
            }
        }
        static const std::string kOne = "()=<>+-*/\\,.";
        // The host's compiler directives: #If ... #Else ... #EndIf, #pragma.
        if (s[i] == '#' && IsNameStart(At(i + 1))) {
            size_t k = i + 1;
            while (IsNameChar(At(k))) ++k;
            // Lowered, so that the directive is known in whatever case it is written; the four
            // words of a conditional block share one message.
            std::string word = Lower(s.substr(i + 1, k - i - 1));
            bool block = word == "if" || word == "elseif" || word == "else" || word == "endif";
            return Fail(pos, NotInPlayground(block ? "#If" : "#" + word));
        }
        if (kOne.find(s[i]) == std::string::npos) return Fail(pos, "unexpected " + CharacterAt(s, i));
        Push(Tok::Op, pos, std::string(1, s[i++]));
    }

    void Run() {
        // Notepad starts a UTF-8 file with a byte-order mark; it is not part
        // of the program, and columns count from after it.
        if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) i = lineStart = 3;
        while (i < s.size() && !failed) {
            char c = s[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '\r' || c == '\n') {
                Push(Tok::Newline, Here());
                if (c == '\r' && At(i + 1) == '\n') ++i;
                ++i;
                NewLine();
            } else if (c == '\'' || (c == '/' && At(i + 1) == '/')) {
                // Stops before the line break, so that a line ending in a comment still gives its
                // Newline token.
                SkipToLineEnd();
            } else if (c == '_' && Continuation()) {
            } else if (IsNameStart(c)) {
                // An underscore that continues no line also comes here, which is why Continuation
                // is tried first.
                Pos pos = Here();
                size_t start = i;
                while (IsNameChar(At(i))) ++i;
                std::string name = s.substr(start, i - start);
                // Compared as a whole word, so "remark" is still a name.
                if (Lower(name) == "rem") {
                    SkipToLineEnd();
                    continue;
                }
                Push(Tok::Name, pos, name);
            } else if (IsDigit(c)) {
                Number();
            } else if (c == '&') {
                Ampersand();
            } else if (c == '"') {
                String();
            } else {
                Operator();
            }
        }
        // Added even when the source has no final line break, so the last line is ended like the
        // others before End.
        Push(Tok::Newline, Here());
        Push(Tok::End, Here());
    }
};

}  // namespace

// `tokens` is replaced only when the whole source was read; after a mistake it is left as it was
// and `error` is set.
bool Lex(const std::string &source, std::vector<Token> &tokens, ProgramError &error) {
    Lexer lexer(source);
    lexer.Run();
    if (lexer.failed) {
        error = lexer.error;
        return false;
    }
    tokens = std::move(lexer.out);
    return true;
}

}  // namespace lang
