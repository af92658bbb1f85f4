// Numbers and colours: conversions to and from text, RGB and a Color's
// channels.
#include <cmath>
#include <cstdio>

#include "tools/kaprel-host/builtins.h"

namespace lang {

namespace {

// Outside 0 to 255 stops the program; the caller asks call.Failed().
int32_t Channel(Invocation &call, size_t k) {
    int32_t v = call.args[k].integer;
    if (v < 0 || v > 255) call.Fail("a colour channel lies from 0 to 255, not " + std::to_string(v));
    return v;
}

// Str(n As Integer) As String; Str(d As Double) As String
Value StrOf(Invocation &call) { return Value::String(TextOf(call.args[0])); }

// Val(s As String) As Double: the number the text starts with, 0 if none;
// beyond the Double range, an infinity.
Value Val(Invocation &call) {
    const std::string &s = call.args[0].text;
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return Value::Double(0);
    if (s[i] == '+') ++i;
    double v = 0;
    ParseDouble(s.data() + i, s.data() + s.size(), v);
    return Value::Double(v);
}

// Hex(n As Integer) As String: upper case, no leading zeros, two's complement.
Value Hex(Invocation &call) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(call.args[0].integer));
    return Value::String(buffer);
}

// Abs(d As Double) As Double
Value Abs(Invocation &call) { return Value::Double(std::fabs(call.args[0].number)); }

// Round(d As Double) As Double: halves away from zero.
Value Round(Invocation &call) { return Value::Double(std::round(call.args[0].number)); }

// RGB(r As Integer, g As Integer, b As Integer) As Color
Value Rgb(Invocation &call) {
    uint32_t r = static_cast<uint32_t>(Channel(call, 0));
    if (call.Failed()) return Value{};
    uint32_t g = static_cast<uint32_t>(Channel(call, 1));
    if (call.Failed()) return Value{};
    uint32_t b = static_cast<uint32_t>(Channel(call, 2));
    if (call.Failed()) return Value{};
    return Value::Color(r << 16 | g << 8 | b);
}

// c.Red As Integer, c.Green As Integer, c.Blue As Integer
Value Red(Invocation &call) { return Value::Integer(static_cast<int32_t>(call.args[0].color >> 16 & 0xFF)); }
Value Green(Invocation &call) { return Value::Integer(static_cast<int32_t>(call.args[0].color >> 8 & 0xFF)); }
Value Blue(Invocation &call) { return Value::Integer(static_cast<int32_t>(call.args[0].color & 0xFF)); }

const BuiltinMethod kMethods[] = {
    {nullptr, "Str(n As Integer) As String", &StrOf},
    {nullptr, "Str(d As Double) As String", &StrOf},
    {nullptr, "Str(b As Boolean) As String", &StrOf},
    {nullptr, "Str(c As Color) As String", &StrOf},
    {nullptr, "Val(s As String) As Double", &Val},
    {nullptr, "Hex(n As Integer) As String", &Hex},
    {nullptr, "Abs(d As Double) As Double", &Abs},
    {nullptr, "Round(d As Double) As Double", &Round},
    {nullptr, "RGB(r As Integer, g As Integer, b As Integer) As Color", &Rgb},
};

const BuiltinProperty kProperties[] = {
    {"Color", "Red As Integer", &Red, nullptr},
    {"Color", "Green As Integer", &Green, nullptr},
    {"Color", "Blue As Integer", &Blue, nullptr},
};

}  // namespace

BuiltinSet ValueBuiltins() { return MakeBuiltinSet(kMethods, kProperties); }

}  // namespace lang
