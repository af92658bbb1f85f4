// Strings as bytes, with the encoding ConvertEncoding and DefineEncoding give
// them, files read and written byte for byte, and the program's own
// arguments.
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/text_encodings.h"

namespace lang {

namespace {

// LenB(s As String) As Integer: the number of bytes.
Value LenB(Invocation &call) { return Value::Integer(static_cast<int32_t>(call.args[0].text.size())); }

// AscB(s As String) As Integer: the first byte, 0 to 255; 0 for "".
Value AscB(Invocation &call) {
    const std::string &s = call.args[0].text;
    return Value::Integer(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

// ChrB(n As Integer) As String: one byte; n outside 0 to 255 stops the program.
Value ChrB(Invocation &call) {
    int32_t n = call.args[0].integer;
    if (n < 0 || n > 255) return call.Fail("ChrB takes a byte from 0 to 255, not " + std::to_string(n));
    return Value::String(std::string(1, static_cast<char>(n)));
}

std::string HexBytes(const std::string &bytes, bool spaces) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.empty() ? 0 : (spaces ? 3 : 2) * bytes.size() - (spaces ? 1 : 0));
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (spaces && i) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// EncodeHex(s As String) As String: "8A41"; with True, "8A 41".
Value EncodeHexSpaced(Invocation &call) {
    const std::string &s = call.args[0].text;
    bool spaces = call.args.size() > 1 && call.args[1].boolean;
    uint64_t n = s.empty() ? 0 : (spaces ? 3 : 2) * static_cast<uint64_t>(s.size()) - (spaces ? 1 : 0);
    if (n > kMostStringBytes) return call.Fail(TooLongForAString(n));
    if (!RoomFor(n + 1)) return call.Fail(NoMemoryForAString(n));
    return Value::String(HexBytes(s, spaces));
}

// ReadFile(path As String) As String: the file's bytes unchanged (Shift-JIS
// text stays Shift-JIS). A file that cannot be read stops the program.
Value ReadFile(Invocation &call) {
    std::string bytes, problem;
    if (!ReadBytes(call.args[0].text, bytes, problem))
        return call.Fail("cannot read the file " + call.args[0].text + ": " + problem);
    return Value::String(std::move(bytes));
}

// WriteFile(path As String, bytes As String): writes the bytes as they are.
Value WriteFile(Invocation &call) {
    std::string problem;
    if (!WriteBytes(call.args[0].text, call.args[1].text, problem))
        return call.Fail("cannot write the file " + call.args[0].text + ": " + problem);
    return Value{};
}

// Encodings.UTF8, Encodings.ShiftJIS, ... As TextEncoding, by the member's name.
Value EncodingNamed(Invocation &call) {
    size_t count = 0;
    const TextEncoding *encodings = TextEncodings(count);
    for (size_t i = 0; i < count; ++i)
        if (SameName(encodings[i].name, call.callable->name))
            return Value::Adopt("TextEncoding", HostRef::Unhosted(&encodings[i]));
    return call.Fail("there is no encoding Encodings." + call.callable->name);
}

// Null where it is Nil, which stops the program.
const TextEncoding *EncodingArgument(Invocation &call, const char *what) {
    const void *encoding = call.args[1].object();
    if (!encoding) call.Fail(std::string("Nil object: ") + what + " with a TextEncoding that is Nil");
    return static_cast<const TextEncoding *>(encoding);
}

// ConvertEncoding(s As String, enc As TextEncoding) As String: the text of s
// in enc. A String with no encoding of its own is read as UTF-8, as the
// program's literals are; one that is no UTF-8 must be named first.
Value ConvertEncoding(Invocation &call) {
    const Value &s = call.args[0];
    const TextEncoding *encoding = EncodingArgument(call, "ConvertEncoding");
    if (!encoding) return Value{};
    const TextEncoding &to = *encoding;
    const TextEncoding *from = s.encoding;
    if (!from) {
        if (!IsUtf8(s.text))
            return call.Fail("ConvertEncoding cannot tell what this String is in: it has no encoding and is no UTF-8 "
                      "(name it first, as DefineEncoding(s, Encodings.ShiftJIS))");
        from = &EncodingOf(EncodingKind::UTF8);
    }
    // The text may grow to three times its bytes (a half-width katakana in
    // UTF-8); so much is asked for first.
    if (!RoomFor(3 * static_cast<uint64_t>(s.text.size()) + 1))
        return call.Fail(NoMemoryForAString(s.text.size()) + " (the text of a String in " + to.name + ")");
    std::string out = ConvertText(s.text, *from, to);
    if (out.size() > kMostStringBytes) return call.Fail(TooLongForAString(out.size()));
    Value converted = Value::String(std::move(out));
    converted.encoding = &to;
    return converted;
}

// DefineEncoding(s As String, enc As TextEncoding) As String: the same bytes,
// said to be in enc.
Value DefineEncoding(Invocation &call) {
    const TextEncoding *encoding = EncodingArgument(call, "DefineEncoding");
    if (!encoding) return Value{};
    Value defined = std::move(call.args[0]);
    defined.encoding = encoding;
    return defined;
}

// ArgCount As Integer; Arg(n As Integer) As String, n from 1.
Value ArgCount(Invocation &call) { return Value::Integer(static_cast<int32_t>(call.context->arguments.size())); }

Value Arg(Invocation &call) {
    int32_t n = call.args[0].integer;
    const std::vector<std::string> &args = call.context->arguments;
    if (n < 1 || static_cast<size_t>(n) > args.size())
        return call.Fail("there is no argument " + std::to_string(n) + " (the program was given " + std::to_string(args.size()) + ")");
    return Value::String(args[static_cast<size_t>(n) - 1]);
}

const BuiltinMethod kMethods[] = {
    {nullptr, "LenB(s As String) As Integer", &LenB},
    {nullptr, "AscB(s As String) As Integer", &AscB},
    {nullptr, "ChrB(n As Integer) As String", &ChrB},
    {nullptr, "EncodeHex(s As String) As String", &EncodeHexSpaced},
    {nullptr, "EncodeHex(s As String, spaces As Boolean) As String", &EncodeHexSpaced},
    {nullptr, "ReadFile(path As String) As String", &ReadFile},
    {nullptr, "WriteFile(path As String, bytes As String)", &WriteFile},
    {"Encodings", "UTF8 As TextEncoding", &EncodingNamed},
    {"Encodings", "ShiftJIS As TextEncoding", &EncodingNamed},
    {"Encodings", "ASCII As TextEncoding", &EncodingNamed},
    {"Encodings", "WindowsLatin1 As TextEncoding", &EncodingNamed},
    {"Encodings", "ISOLatin1 As TextEncoding", &EncodingNamed},
    {nullptr, "ConvertEncoding(s As String, enc As TextEncoding) As String", &ConvertEncoding},
    {nullptr, "DefineEncoding(s As String, enc As TextEncoding) As String", &DefineEncoding},
    {nullptr, "ArgCount As Integer", &ArgCount},
    {nullptr, "Arg(n As Integer) As String", &Arg},
};

}  // namespace

BuiltinSet TextBuiltins() { return MakeBuiltinSet(kMethods); }

}  // namespace lang
