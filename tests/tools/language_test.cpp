// The language of kaprel-host run, in-process: what programs print, where
// their mistakes are reported, how overloads are chosen, and that calls reach
// routines of every kind of signature with the right values on this ABI.
#include <cstdio>
#include <string>

#include "platform/rbhost/records.h"
#include "tests/tools/program_test.h"
#include "tools/kaprel-host/catalogue.h"

namespace {

// A class registered the way a library registers one, with a routine for
// each kind of result: its class data is the Double "Value" and a flag.
struct ProbeData {
    double value;
    // Holds 0 to 255: SetOn keeps the low byte, and GetOn returns that byte.
    int32_t on;
    // Brings the struct to 16 bytes whether the ABI aligns a double to 4 or to 8, so sizeof has no
    // hidden padding in it.
    int32_t unused;
};

// The cast is unchecked: self must be a Probe, whose instance data the host sizes from the
// sizeof(ProbeData) in probeClass.
ProbeData &Data(void *self) { return *static_cast<ProbeData *>(rbhost::InstanceData(self)); }

// Accessors take an Integer after self, which these ignore. This getter serves both Value and
// Fixed, so Fixed shows whatever was last assigned to Value.
double GetValue(void *self, int32_t) { return Data(self).value; }
void SetValue(void *self, int32_t, double v) { Data(self).value = v; }
// The result is one byte wide. A caller that read a wider register could pick up stray high bits
// and take False for True.
unsigned char GetOn(void *self, int32_t) { return static_cast<unsigned char>(Data(self).on); }
// The Boolean arrives as a 32-bit argument, of which the low byte is kept: &h101 is stored as 1
// and &h100 as 0.
void SetOn(void *self, int32_t, int32_t v) { Data(self).on = v & 0xFF; }
// Integer argument, Double result: with Value 2.5, Scale(4) gives 10.
double Scale(void *self, int32_t by) { return Data(self).value * by; }
// The two forms that differ only in their result.
unsigned char IsBigBoolean(void *self, int32_t limit) { return Data(self).value > limit ? 2 : 0; }
// 7 and -7 cannot be mistaken for a Boolean's 0 or 1, so the printed value shows which form was
// called. With Value 3, a limit of 2 gives 7 and a limit of 5 gives -7. The Boolean form answers 2
// for yes, which checks that a non-zero byte other than 1 still counts as True.
int32_t IsBigInteger(void *self, int32_t limit) { return Data(self).value > limit ? 7 : -7; }
// Takes two Doubles and returns an integer, so arguments and result travel in different kinds of
// register on common ABIs. Tint(18, 52) is &h12 << 16 | &h34, printed as &h00120034.
uint32_t Tint(void *, double x, double y) { return static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y); }
// Puts the argument and the stored value into one String, so a mix-up of either shows in the text:
// Label(-4) on a new Probe gives -4:0. The buffer has room for the longest Integer and the longest
// %g text.
void *Label(void *self, int32_t n) {
    char text[64];
    std::snprintf(text, sizeof text, "%d:%g", static_cast<int>(n), Data(self).value);
    return rbhost::NewString(text);
}
// The form with neither arguments nor a result; a program calls it as a bare statement.
void Reset(void *self) { Data(self).value = 0; }
void *Same(void *, void *other) { return other; }  // hands back a reference it does not own
// Three forms told apart by their parameter lists, as a picture's blends are;
// each answers with a new String that names it.
void *DrawMaskOpacity(void *, void *, void *mask, double opacity) {
    // std::to_string writes six decimals, so an opacity of 0.5 appears as 0.500000. Naming the
    // mask as mask or nil shows whether Nil arrived as a null pointer.
    return rbhost::NewString(std::string("mask+opacity ") + (mask ? "mask " : "nil ") + std::to_string(opacity));
}
void *DrawMask(void *, void *, void *mask) { return rbhost::NewString(std::string("mask ") + (mask ? "mask" : "nil")); }
// Called with an Integer, as in p.Draw(q, 1), it must receive a converted Double: the text is then
// opacity 1.000000.
void *DrawOpacity(void *, void *, double opacity) { return rbhost::NewString("opacity " + std::to_string(opacity)); }

// The type text tells the host how to call each accessor, and the casts to void * hide any
// disagreement from the compiler, so the two must be kept in step by hand. A null setter makes a
// property read-only, which the mistake table relies on for Fixed.
rbhost::RBPropertyRecord probeProperties[] = {
    {0, "Value", "Double", 0, reinterpret_cast<void *>(&GetValue), reinterpret_cast<void *>(&SetValue), {}},
    {0, "On", "Boolean", 0, reinterpret_cast<void *>(&GetOn), reinterpret_cast<void *>(&SetOn), {}},
    {0, "Fixed", "Double", 0, reinterpret_cast<void *>(&GetValue), nullptr, {}},
};

// Each declaration must describe the C++ signature beside it, since the casts remove the
// compiler's check and a wrong one would pass arguments in the wrong places. Unknown names a
// parameter type that does not exist, so a call to it is refused during checking. The two IsBig
// forms have the same parameters, so the expected type has to decide between them; the three Draw
// forms are told apart by their arguments.
rbhost::RBMethodRecord probeMethods[] = {
    {reinterpret_cast<void *>(&Scale), 0, "Scale(by As Integer) As Double"},
    {reinterpret_cast<void *>(&IsBigBoolean), 0, "IsBig(limit As Integer) As Boolean"},
    {reinterpret_cast<void *>(&IsBigInteger), 0, "IsBig(limit As Integer) As Integer"},
    {reinterpret_cast<void *>(&Tint), 0, "Tint(x As Double, y As Double) As Color"},
    {reinterpret_cast<void *>(&Label), 0, "Label(n As Integer) As String"},
    {reinterpret_cast<void *>(&Reset), 0, "Reset"},
    {reinterpret_cast<void *>(&Same), 0, "Unknown(x As Widget) As Integer"},
    {reinterpret_cast<void *>(&DrawMaskOpacity), 0, "Draw( Source As Probe, Mask As Probe, Opacity As Double ) as String"},
    {reinterpret_cast<void *>(&DrawMask), 0, "Draw( Source As Probe, Mask As Probe ) as String"},
    {reinterpret_cast<void *>(&DrawOpacity), 0, "Draw( Source As Probe, Opacity As Double ) as String"},
};

// The 3 and the 10 are the lengths of the two arrays above, written by hand: a property or method
// added there needs its count raised here.
rbhost::RBClassRecord probeClass = {5, "Probe", 0, sizeof(ProbeData), 0, {}, probeProperties, 3, probeMethods, 10, {}};

// The flag keeps the class from being registered again for each test in the same process.
// KaprelText is loaded first, which also gives the programs below their kpl_ routines. The record
// is handed over by address, so it and its arrays are objects that last as long as the process.
void RegisterProbe() {
    static bool done = false;
    if (done) return;
    done = true;
    kt::Library("KaprelText");
    // The entry point is looked up by name, as a library would find it, so the cast has to match
    // its real signature.
    auto reg = reinterpret_cast<void (*)(rbhost::RBClassRecord *)>(rbhost::Resolve("PluginRegisterClass"));
    reg(&probeClass);
}

class LanguageTest : public kt::ProgramTest {
protected:
    // Probe is registered before the base set-up, so the class is already known when the base
    // starts and when a program names it.
    void SetUp() override {
        RegisterProbe();
        kt::ProgramTest::SetUp();
    }
};

// The printed text is the program's whole output, compared exactly: each Print ends its line with
// a newline, so a bare Print gives just that.
struct PrintCase {
    const char *program;
    const char *printed;
};

const PrintCase kPrints[] = {
    // arithmetic, precedence and the text of values
    {"Print 1 + 2 * 3", "7\n"},
    {"Print (1 + 2) * 3", "9\n"},
    {"Print 7 / 2", "3.5\n"},
    {"Print 7 \\ 2 & \" \" & -7 \\ 2 & \" \" & -7 Mod 3", "3 -3 -1\n"},
    {"Print 2147483647 + 1", "-2147483648\n"},
    {"Print 0.1 + 0.2", "0.30000000000000004\n"},
    {"Print 1e300 * 1e10 & \" \" & 2.0 & \" \" & 1.5e-7", "INF 2 1.5e-07\n"},
    // beyond the Double range a literal is an infinity, as arithmetic gives,
    // and below it a zero; -2147483648 is an Integer
    {"Print 1e999 & \" \" & -1e999 & \" \" & 1e-999 & \" \" & 1e308 * 10 & \" \" & 1.7976931348623157e308", "INF -INF 0 INF 1.7976931348623157e+308\n"},
    {"Print 0.0000000001e-320 & \" \" & 1000000000000e300 & \" \" & 4.9e-324", "0 INF 5e-324\n"},
    {"Dim i As Integer = -2147483648\nPrint i & \" \" & (i = &h80000000) & \" \" & -2147483648 \\ 2 & \" \" & - -2147483648", "-2147483648 True -1073741824 -2147483648\n"},
    {"Print (1 = 1.0) & \" \" & (2 < 1.5)", "True False\n"},
    {"Print \"a\" & 1 & True & &cFF8000", "a1True&h00FF8000\n"},
    {"Print \"abc\" < \"abd\" And \"b\" > \"abc\"", "True\n"},
    {"Print &hFF + &hFFFFFFFF", "254\n"},
    {"Print Not True Or True", "True\n"},
    {"Print 1 < 2 And 2 < 1", "False\n"},
    {"Print (6 And 3) & \" \" & (6 Or 3) & \" \" & (Not 0)", "2 7 -1\n"},
    {"Print \"say \"\"hi\"\"\"", "say \"hi\"\n"},
    {"Print", "\n"},
    // variables, conversions, blocks
    {"Dim i As Integer = -2.7\nDim d As Double = 3\nPrint i & \" \" & d / 2", "-2 1.5\n"},
    {"Dim a, b As String = \"x\"\nb = b + \"y\"\nPrint a & b", "xxy\n"},
    {"Dim i As Integer\nFor i = 10 To 1 Step -3\nPrint i\nNext\nPrint \"after \" & i", "10\n7\n4\n1\nafter -2\n"},
    {"For x As Double = 0 To 1 Step 0.25\nPrint x\nNext x", "0\n0.25\n0.5\n0.75\n1\n"},
    {"For i As Integer = 3 To 1\nPrint i\nNext\nPrint \"none\"", "none\n"},
    {"For i As Integer = 2147483646 To 2147483647\nPrint i\nNext", "2147483646\n2147483647\n"},
    {"If 1 > 2 Then\nPrint 1\nElseIf 2 > 1 Then\nPrint 2\nElse\nPrint 3\nEnd If", "2\n"},
    {"If False Then Print \"y\" Else Print \"n\"", "n\n"},
    {"Dim m As MemoryBlock\nIf m = Nil Then Print \"nil\"", "nil\n"},
    // a Dim inside an If or a For, and a For's own counter, belong to it alone
    {"If True Then\nDim x As Integer = 1\nPrint x\nEnd If\nIf True Then\nDim x As String = \"a\"\nPrint x\nEnd If", "1\na\n"},
    {"For i As Integer = 1 To 2\nNext\nFor i As Double = 0.5 To 0.5\nPrint i\nNext", "0.5\n"},
    {"Dim n As Integer\nIf True Then\nn = 4\nEnd If\nPrint n", "4\n"},
    // While ... Wend and Do [Until] ... Loop [Until]: tested before the body,
    // after it, or both
    {"Dim i As Integer\nWhile i < 3\ni = i + 1\nPrint i\nWend\nWhile False\nPrint \"never\"\nWend", "1\n2\n3\n"},
    {"Dim i As Integer = 5\nDo Until i >= 5\nPrint \"never\"\nExit\nLoop\nDo\nPrint i\ni = i + 1\nIf i > 7 Then Exit\nLoop Until i > 5", "5\n"},
    {"Dim i As Integer\nDo Until i > 100\ni = i + 4\nLoop Until i Mod 3 = 0\nPrint i\ni = 200\nDo Until i > 100\ni = i + 1\nLoop Until i > 300\nPrint i",
     "12\n200\n"},
    {"Dim n As Integer\nWhile n < 3\nn = n + 1\nDim x As Integer = n\nPrint x\nExit\nWend\nDo\nDim x As String = \"a\"\nPrint x\nn = n + 1\nExit Do\nLoop Until n > 4",
     "1\na\n"},
    // Exit leaves the innermost loop, Exit For|While|Do the innermost of its
    // kind, Exit For i the For of i; a For's counter keeps its value
    {"Dim i As Integer\nFor i = 1 To 10\nIf i = 4 Then Exit For\nNext\nPrint i", "4\n"},
    {"For x As Double = 0 To 1 Step 0.5\nPrint x\nExit\nNext\nPrint \"out\"", "0\nout\n"},
    {"For a As Integer = 1 To 2\nFor b As Integer = 1 To 3\nIf b = 2 Then Exit For\nPrint a & b\nNext\nNext", "11\n21\n"},
    {"For a As Integer = 1 To 3\nFor b As Integer = 1 To 3\nIf b = 2 Then Exit For a\nPrint a & b\nNext\nNext\nPrint \"out\"", "11\nout\n"},
    {"Dim i, w As Integer\nDo Until i > 5\ni = i + 1\nFor k As Integer = 1 To 3\nWhile w < 9\nw = w + 1\nIf i = 2 Then Exit Do Else Exit For\nWend\nPrint \"never\"\nNext\nPrint i\nLoop\nPrint \"out \" & i & \" \" & w",
     "1\nout 2 2\n"},
    {"Dim i, n As Integer\nWhile i < 5\ni = i + 1\nDo\nn = n + 1\nExit\nLoop Until n > 50\nIf i = 3 Then\nExit While\nEnd If\nWend\nPrint i & \" \" & n",
     "3 3\n"},
    // And and Or look at their right side only when they must
    {"Dim m As MemoryBlock\nIf m <> Nil And m.Size > 0 Then Print \"no\" Else Print \"short\"", "short\n"},
    // line continuation and comments
    {"Print 1 + _ ' more\n  2 // done\nRem nothing", "3\n"},
    // built-ins
    {"Print Str(5) & \"|\" & Str(2.5) & \"|\" & Hex(-1) & \"|\" & Val(\" 12.5x\")", "5|2.5|FFFFFFFF|12.5\n"},
    {"Print Val(\"1e400\") & \" \" & Val(\" -1e400x\") & \" \" & Val(\"+1e-400\") & \" \" & Val(\"-0.001e-400\") & \" \" & Val(\"x1e400\")", "INF -INF 0 -0 0\n"},
    {"Print Val(\"inf\") & \" \" & Val(\"-infinity\") & \" \" & Val(\"nan\") & \" \" & Val(\".5\") & \" \" & Val(\"-.5e1\") & \" \" & Val(\"-\") & \" \" & Val(\".\")",
     "0 0 0 0.5 -5 0 0\n"},
    {"Dim c As Color = RGB(1, 2, 3)\nPrint c.Red & c.Green & c.Blue & \" \" & c", "123 &h00010203\n"},
    {"Print LenB(ChrB(0) + \"ab\") & \" \" & AscB(\"\xe9\") & \" \" & EncodeHex(\"\x82\xa0z\", True)", "3 233 82 A0 7A\n"},
    {"Dim m As New MemoryBlock(8)\nm.Long(4) = -2\nm.Byte(0) = 300\nPrint m.Size & \" \" & m.Byte(0) & \" \" & m.Byte(4) & \" \" & m.Long(4)",
     "8 44 254 -2\n"},
    {"Dim m As New MemoryBlock(4)\nFor i As Integer = 0 To 3\nm.Byte(i) = 10 * i + 1\nNext\nPrint m.Byte(3 - 1) & \" \" & m.Long(0)",
     "21 521472769\n"},
    // the libraries' routines, by declaration
    {"Print kpl_LenMid(\"A\" + ChrB(&h82) + ChrB(&hA0) + \"B\", 2, 1) = ChrB(&h82) + ChrB(&hA0)", "True\n"},
    {"Print kpl_MidB(\"hello\", 2) & kpl_Mid(\"\", 1) & \"|\"", "ello|\n"},
    // a class registered by a library: properties, methods of every result kind
    {"Dim p As New Probe\np.Value = 2.5\np.On = True\nPrint p.Value & \" \" & p.On & \" \" & p.Fixed & \" \" & p.Scale(4)",
     "2.5 True 2.5 10\n"},
    {"Dim p As New Probe\np.Value = 3\nDim b As Boolean = p.IsBig(2)\nDim n As Integer = p.IsBig(2)\nDim d As Double = p.IsBig(5)\nPrint b & \" \" & n & \" \" & d",
     "True 7 -7\n"},
    {"Dim p As New Probe\np.Value = 3\nIf p.IsBig(1) Then Print \"big\"", "big\n"},
    {"Dim p As New Probe\nPrint p.Tint(18, 52) & \" \" & p.Label(-4)\np.Value = 1.5\np.Reset\nPrint p.Label(1)",
     "&h00120034 -4:0\n1:0\n"},
    {"Dim p, q As New Probe\np.Value = 1\nPrint q.Value & \" \" & (p = q) & \" \" & (p = p)", "0 False True\n"},
    // overloads by their parameter lists: an Integer widens to a Double, Nil
    // passes for an object
    {"Dim p, q As New Probe\nPrint p.Draw(q, q, 0.5)\nPrint p.Draw(q, Nil)\nPrint p.Draw(q, 1)\nPrint p.Draw(q, Nil, 2)",
     "mask+opacity mask 0.500000\nmask nil\nopacity 1.000000\nmask+opacity nil 2.000000\n"},
};

// Each row runs as a program of its own, and a failing row does not stop the rows after it.
TEST_F(LanguageTest, ProgramsPrintWhatTheyCompute) {
    for (const PrintCase &c : kPrints) {
        kt::Outcome o = Run(c.program);
        EXPECT_FALSE(o.failed) << c.program << "\n -> " << o.line << ":" << o.column << ": " << o.message;
        // Compared even when the run failed, so the report also shows how far the printing got.
        EXPECT_EQ(o.printed, c.printed) << c.program;
    }
}

struct MistakeCase {
    const char *program;
    // The stages come in order: Syntax while reading the text, Check for names and types, Run
    // while executing. A mistake found in the wrong stage fails the row even if its message is
    // right.
    lang::Stage stage;
    // Both count from 1. The column is that of the offending part, which may lie just past the end
    // of the text.
    int line, column;
    const char *message;  // a part of it
};

using lang::Stage;

// Some positions worked through. In "Print 1 +" the missing value is reported at column 10, just
// after the 9 characters. -2147483648 is accepted only with the minus directly before the number;
// in -(2147483648) the number stands alone and is refused at column 9. For a member the column is
// that of its name, so p.Fixed = 1 gives 3. The condition after Loop Until lies outside the body,
// so a variable declared in the body is unknown there. RGB(1, 2, 300) passes the check, as its
// types are right, and fails when run.
const MistakeCase kMistakes[] = {
    {"Print 1 +", Stage::Syntax, 1, 10, "expected a value"},
    {"Print 99999999999", Stage::Syntax, 1, 7, "too large"},
    {"Print 12abc", Stage::Syntax, 1, 9, "runs into a name"},
    {"Print &c12345", Stage::Syntax, 1, 7, "six hexadecimal digits"},
    {"Print 1 # 2", Stage::Syntax, 1, 9, "unexpected character '#'"},
    {"Print 2147483648", Stage::Syntax, 1, 7, "the integer 2147483648 is too large for an Integer"},
    {"Print 5 - 2147483648", Stage::Syntax, 1, 11, "too large"},
    {"Print -(2147483648)", Stage::Syntax, 1, 9, "too large"},
    {"Print -2147483649", Stage::Syntax, 1, 8, "too large"},
    // A block left open is reported at the line that opened it.
    {"If True Then\nPrint 1\n", Stage::Syntax, 1, 1, "this If has no End If before the end of the program"},
    {"Print 0\nIf True Then\nPrint 1\nElse\nPrint 2\n", Stage::Syntax, 2, 1, "this If has no End If"},
    {"For i As Integer = 1 To 3\nPrint i\n", Stage::Syntax, 1, 1, "this For has no Next"},
    {"If True Then\n  For i As Integer = 1 To 3\nEnd If", Stage::Syntax, 2, 3,
     "this For has no Next, found 'End' on line 3 first"},
    {"For i As Integer = 1 To 3\n  If True Then\nNext", Stage::Syntax, 2, 3,
     "this If has no End If, found 'Next' on line 3 first"},
    {"If True Then\nElse\nElse\nEnd If", Stage::Syntax, 1, 1, "found 'Else' on line 3 first"},
    {"For i As Integer = 1 To 3\nNext j", Stage::Syntax, 2, 6, "closes the For of i"},
    {"End If", Stage::Syntax, 1, 1, "'End' without a matching statement before it"},
    {"Print 1\nNext", Stage::Syntax, 2, 1, "'Next' without a matching statement before it"},
    // loops: unclosed, closed by the wrong word, an Exit outside its kind
    {"While True\nPrint 1\n", Stage::Syntax, 1, 1, "this While has no Wend before the end of the program"},
    {"Print 1\nDo\nPrint 1\n", Stage::Syntax, 2, 1, "this Do has no Loop before the end of the program"},
    {"While True\nNext", Stage::Syntax, 1, 1, "this While has no Wend, found 'Next' on line 2 first"},
    {"For i As Integer = 1 To 2\nLoop", Stage::Syntax, 1, 1, "this For has no Next, found 'Loop' on line 2 first"},
    {"Wend", Stage::Syntax, 1, 1, "'Wend' without a matching statement before it"},
    {"Print 1\nLoop Until True", Stage::Syntax, 2, 1, "'Loop' without a matching statement before it"},
    {"If True Then Exit", Stage::Syntax, 1, 14, "Exit is not inside a For, a While or a Do"},
    {"Exit For", Stage::Syntax, 1, 1, "Exit For is not inside a For"},
    {"Do\nWhile True\n  Exit For\nWend\nLoop", Stage::Syntax, 3, 3, "Exit For is not inside a For"},
    {"For i As Integer = 1 To 2\nExit Do\nNext", Stage::Syntax, 2, 1, "Exit Do is not inside a Do"},
    {"For i As Integer = 1 To 2\nExit For j\nNext", Stage::Syntax, 2, 1, "Exit For j is not inside a For of j"},
    {"Do\nLoop Until", Stage::Syntax, 2, 11, "expected a value"},
    {"Dim while As Integer", Stage::Syntax, 1, 5, "expected a variable name"},
    {"While 1\nWend", Stage::Check, 1, 7, "a condition must be a Boolean"},
    {"Do Until \"x\"\nLoop", Stage::Check, 1, 10, "a condition must be a Boolean"},
    {"Do\nLoop Until 2", Stage::Check, 2, 12, "a condition must be a Boolean"},
    {"Do\nDim x As Integer = 1\nLoop Until x = 1", Stage::Check, 3, 12, "unknown name x"},
    {"While True\nDim x As Integer\nWend\nPrint x", Stage::Check, 4, 7, "unknown name x"},
    {"Dim As Integer", Stage::Syntax, 1, 5, "expected a variable name"},
    {"Print 1 2", Stage::Syntax, 1, 9, "expected the end of the statement"},
    {"Dim x As Integre", Stage::Check, 1, 10, "unknown type Integre"},
    {"x = 1", Stage::Check, 1, 1, "unknown variable x"},
    {"Dim x As Integer\nDim X As Double", Stage::Check, 2, 5, "already declared, on line 1"},
    {"Dim x As Integer = x", Stage::Check, 1, 20, "unknown name x"},
    {"If True Then\nDim x As Integer\nEnd If\nPrint x", Stage::Check, 4, 7, "unknown name x"},
    {"For i As Integer = 1 To 2\nNext\nPrint i", Stage::Check, 3, 7, "unknown name i"},
    {"Print \"a\" - 1", Stage::Check, 1, 11, "cannot apply - to a String and an Integer"},
    {"Print 1.5 Mod 2", Stage::Check, 1, 11, "cannot apply mod"},
    {"If 1 Then Print 1", Stage::Check, 1, 4, "a condition must be a Boolean"},
    {"Dim p As New Probe\nPrint p", Stage::Check, 2, 7, "Print shows a String"},
    {"Dim p As New Probe\np.Missing", Stage::Check, 2, 3, "Probe has no method or property Missing"},
    {"Dim p As New Probe\np.Value = \"x\"", Stage::Check, 2, 11, "cannot assign a String to a Double"},
    {"Dim p As New Probe\np.Fixed = 1", Stage::Check, 2, 3, "Probe.Fixed is read-only"},
    {"Dim p As New Probe\np.Value", Stage::Check, 2, 3, "a statement cannot be just a value"},
    {"Dim p As New Probe\nPrint p.Scale(2.5)", Stage::Check, 2, 15, "must be an Integer, not a Double"},
    {"Dim p As New Probe\nPrint p.IsBig(1)", Stage::Check, 2, 9, "IsBig is ambiguous here"},
    {"Dim p As New Probe\nDim s As String = p.IsBig(1)", Stage::Check, 2, 21, "IsBig is ambiguous here"},
    {"Dim p As New Probe\nPrint p.Unknown(1)", Stage::Check, 2, 9, "parameter type Widget is unknown"},
    {"Dim s As String = kpl_Mid(\"a\", 1.5)", Stage::Check, 1, 32, "must be an Integer, not a Double"},
    {"Print kpl_Mid", Stage::Check, 1, 7, "wrong arguments for kpl_Mid: given ()"},
    {"Dim p As New Probe\nPrint p.Draw(p, \"x\")", Stage::Check, 2, 9, "wrong arguments for Draw: given (Probe, String)"},
    {"Dim n As Integer\nn(1)", Stage::Check, 2, 1, "n is a variable"},
    {"Dim c As New Color", Stage::Check, 1, 14, "New cannot make a Color"},
    {"Print Nil.Size", Stage::Check, 1, 7, "Nil has no members"},
    {"Dim c As Color = RGB(1, 2, 300)", Stage::Run, 1, 18, "from 0 to 255, not 300"},
    {"Dim m As MemoryBlock\nm.Byte(0) = 1", Stage::Run, 2, 3, "Nil object"},
    {"Dim m As New MemoryBlock(4)\nm.Byte(\"0\") = 1", Stage::Check, 2, 8, "argument 1 of Byte must be an Integer"},
    {"Dim m As New MemoryBlock(4)\nm.Byte = 1", Stage::Check, 2, 3, "MemoryBlock.Byte takes 1 argument(s)"},
    {"Dim m As New MemoryBlock(-1)", Stage::Run, 1, 14, "cannot have -1 bytes"},
    {"For i As Integer = 1 To 2 Step 0\nNext", Stage::Run, 1, 32, "Step 0 never ends"},
    {"Print Arg(1)", Stage::Run, 1, 7, "there is no argument 1"},
};

TEST_F(LanguageTest, MistakesAreReportedWhereTheyStand) {
    for (const MistakeCase &c : kMistakes) {
        kt::Outcome o = Run(c.program);
        // ASSERT here, because the stage, position and message below mean nothing for a program
        // that ran.
        ASSERT_TRUE(o.failed) << c.program << " printed " << o.printed;
        // The casts let the test framework print the two stages as numbers when they differ.
        EXPECT_EQ(static_cast<int>(o.stage), static_cast<int>(c.stage)) << c.program << ": " << o.message;
        EXPECT_EQ(o.line, c.line) << c.program << ": " << o.message;
        EXPECT_EQ(o.column, c.column) << c.program << ": " << o.message;
        // Looks for a part only, so a row need not repeat a long message in full.
        EXPECT_NE(o.message.find(c.message), std::string::npos) << c.program << ": " << o.message;
    }
}

// A statement of the host's language that this one lacks is named, as the
// host's language spells it, where it starts.
TEST_F(LanguageTest, StatementsTheHostHasAndThisLacksAreNamed) {
    // The statement is the name as the message must spell it, without its quoting marks.
    struct Case {
        const char *program;
        int line, column;
        const char *statement;
    };
    // The spelling reported is the host's, not the program's: "select case" in small letters is
    // still named Select Case, and a Case on its own is traced to the statement it belongs to.
    // Exit, Do and Loop are part of this language, so there it is the second word that makes the
    // statement a missing one. The position is that of the first word, even after Then or an
    // indent.
    const Case cases[] = {
        {"Sub Main()\n  Print 1\nEnd Sub", 1, 1, "Sub"},
        {"Function Twice(n As Integer) As Integer", 1, 1, "Function"},
        {"Print 1\nSelect Case 2\nCase 2\nEnd Select", 2, 1, "Select Case"},
        {"  select case 2", 1, 3, "Select Case"},
        {"Case Else", 1, 1, "Select Case"},
        {"Class Shape", 1, 1, "Class"},
        {"Module Tools", 1, 1, "Module"},
        {"Try\nPrint 1\nCatch\nEnd Try", 1, 1, "Try"},
        {"Goto done", 1, 1, "Goto"},
        {"If True Then Return", 1, 14, "Return"},
        {"For i As Integer = 1 To 2\n  Continue\nNext", 2, 3, "Continue"},
        {"Const k = 1", 1, 1, "Const"},
        {"ReDim a(3)", 1, 1, "ReDim"},
        {"Call Beep", 1, 1, "Call"},
        {"Private Sub Hidden()", 1, 1, "Private"},
        {"While True\n  Exit Sub\nWend", 2, 3, "Exit Sub"},
        {"Exit Function", 1, 1, "Exit Function"},
        {"Do While True\nLoop", 1, 1, "Do While"},
        {"Dim i As Integer\nDo\ni = i + 1\nLoop While i < 3", 4, 1, "Loop While"},
        {"#If DebugBuild Then\nPrint 1\n#EndIf", 1, 1, "#If"},
        {"Print 1\n#pragma DisableBackgroundTasks", 2, 1, "#pragma"},
    };
    for (const Case &c : cases) {
        kt::Outcome o = Run(c.program);
        ASSERT_TRUE(o.failed) << c.program;
        // Reported while the text is being read, so nothing of the program has run, not even a
        // Print on a line before the statement.
        EXPECT_EQ(static_cast<int>(o.stage), static_cast<int>(lang::Stage::Syntax)) << c.program;
        EXPECT_EQ(o.line, c.line) << c.program;
        EXPECT_EQ(o.column, c.column) << c.program;
        // The whole message is compared here, so a change to its wording, or to the file it points
        // to, has to be made in this test as well.
        EXPECT_EQ(o.message, std::string("`") + c.statement +
                                 "` is not part of this playground's language (examples/README.md lists it)")
            << c.program;
    }
}

// An unexpected character is shown by its code, never as its raw bytes: a
// NUL would cut the message off, a control byte or a part of a character
// would show as something else.
TEST_F(LanguageTest, UnexpectedBytesAreShownByTheirCode) {
    struct Case {
        // A std::string, since it may hold a NUL, at which a plain C string would end.
        std::string after;  // what follows "Print 1 "
        const char *shown;
    };
    // Well-formed UTF-8 is shown as a code point: E3 81 82 gives 3 << 12 | 1 << 6 | 2 = U+3042.
    // Anything else is shown as its first byte alone. The refused forms would decode to values
    // that UTF-8 forbids: C0 AF to 2F, which fits in one byte; ED A0 80 to D800, a surrogate; F4
    // 90 80 80 to 110000, one past the last code point. E9 opens a three-byte sequence, but the t
    // after it cannot continue one.
    const Case cases[] = {
        {std::string("\0", 1), "character \\x00"},
        {"\x1B[0m", "character \\x1B"},
        {"\x7F", "character \\x7F"},
        {"\xE3\x81\x82", "character U+3042"},       // あ in UTF-8
        {"\xC2\xA0", "character U+00A0"},            // a no-break space
        {"\xF0\x9F\x98\x80", "character U+1F600"},
        {"\x82\xA0", "byte \\x82"},                 // あ in Shift-JIS
        {"\xE9t\xE9", "byte \\xE9"},                // é in Windows-1252
        {"\xE3\x81", "byte \\xE3"},                 // cut off at the end
        {"\xC0\xAF", "byte \\xC0"},                 // overlong forms
        {"\xE0\x9F\xBF", "byte \\xE0"},
        {"\xF0\x8F\xBF\xBF", "byte \\xF0"},
        {"\xED\xA0\x80", "byte \\xED"},            // a surrogate
        {"\xF4\x90\x80\x80", "byte \\xF4"},       // past U+10FFFF
    };
    for (const Case &c : cases) {
        kt::Outcome o = Run("Print 1 " + c.after);
        ASSERT_TRUE(o.failed) << c.shown;
        // "Print 1 " is 8 characters long, so the unexpected one stands at column 9 whatever its
        // length in bytes.
        EXPECT_EQ(o.column, 9) << c.shown;
        // Compared in full, so raw bytes slipping into the message next to the code would fail the
        // row.
        EXPECT_EQ(o.message, std::string("unexpected ") + c.shown);
    }
}

// Programs too deep for the stack are refused before anything runs; those
// just within the limits run.
TEST_F(LanguageTest, DeepProgramsAreRefusedNotOverflowed) {
    struct Case {
        std::string program;
        const char *message;  // null: it runs
    };
    // Builds the deep programs at run time; written out they would be hundreds of thousands of
    // characters long.
    auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Parentheses, minus signs, Not and open If blocks each nest in their own way, so each has a
    // row. A chain such as 1 + 1 + 1 opens nothing but groups as (1 + 1) + 1, so its depth grows
    // with its length; it is refused with a message of its own, as is a chain of members. The rows
    // with 150 parentheses and 400 additions must still run. The exact limits lie somewhere above
    // these and are not fixed by this test.
    const Case cases[] = {
        {"Print " + repeat("(", 150) + "1" + repeat(")", 150), nullptr},
        {"Print " + repeat("(", 100000) + "1" + repeat(")", 100000), "nests too deeply"},
        {"Print " + repeat("-", 100000) + "1", "nests too deeply"},
        {"Print " + repeat("Not ", 100000) + "True", "nests too deeply"},
        {repeat("If True Then\n", 100000), "nests too deeply"},
        {"Print 1" + repeat(" + 1", 400), nullptr},
        {"Print 1" + repeat(" + 1", 100000), "too long"},
        {"Dim c As Color\nPrint c" + repeat(".Red", 100000), "too long"},
    };
    for (const Case &c : cases) {
        kt::Outcome o = Run(c.program);
        if (!c.message) {
            EXPECT_FALSE(o.failed) << o.message;
            // A row without a message has nothing more to check, and c.message must not reach find
            // below as a null pointer.
            continue;
        }
        // Only the first 40 characters are shown, as a failing program may be over a million
        // characters long.
        EXPECT_TRUE(o.failed) << c.program.substr(0, 40);
        // The refusal has to come while reading. The chain of .Red members would also be a type
        // mistake, and the row with open If blocks lacks its End Ifs, but the limit must be met
        // before either is reported.
        EXPECT_EQ(static_cast<int>(o.stage), static_cast<int>(lang::Stage::Syntax)) << o.message;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << o.message;
    }
}

// Every routine and accessor that a built library registers can be called:
// its types are known and a call form fits its signature.
TEST_F(LanguageTest, EveryRegisteredDeclarationHasACallForm) {
    // These two may be absent from a build and are then passed over. KaprelText is not listed
    // because RegisterProbe has loaded it during set-up.
    for (const char *name : {"KaprelSurface", "KaprelMovie"})
        if (kt::IsBuilt(name)) kt::Library(name);
    // Made after the libraries are loaded, so their registrations are in place whenever it reads
    // them.
    lang::Catalogue catalogue;
    int checked = 0;
    for (const rbhost::Method &m : rbhost::GlobalMethods()) {
        // A lookup by name returns the overloads together, and possibly a built-in of the same
        // name. Comparing the declaration text picks out the one that belongs to this registered
        // method.
        for (const lang::Callable *c : catalogue.Globals(m.parsed.name)) {
            if (c->builtin || c->declaration != m.declaration) continue;
            // An empty problem means that the types were recognised and a call form was found;
            // otherwise the text says what stood in the way.
            EXPECT_EQ(c->problem, "") << m.declaration;
            ++checked;
        }
    }
    for (const rbhost::ClassRecord &cls : rbhost::Classes()) {
        // Probe has to be skipped: its Unknown method names a missing type on purpose and would
        // fail the check below.
        if (cls.name == "Probe") continue;
        // An extension record is looked up as a type the language knows by that name; any other
        // class gets an object type made from its own name.
        lang::Type type = cls.extension ? lang::TypeNamed(cls.name) : lang::Type::Object(cls.name);
        for (const rbhost::Method &m : cls.methods) {
            for (const lang::Callable *c : catalogue.Members(type, m.parsed.name)) {
                if (c->declaration != m.declaration) continue;
                EXPECT_EQ(c->problem, "") << cls.name << "." << m.declaration;
                ++checked;
            }
        }
        for (const rbhost::Property &p : cls.properties) {
            const lang::PropertyAccess *a = catalogue.Property(type, p.name);
            // ASSERT, because the pointer is followed on the next line and is null when the
            // catalogue does not find the property.
            ASSERT_NE(a, nullptr) << cls.name << "." << p.name;
            EXPECT_EQ(a->problem, "") << cls.name << "." << p.name;
        }
    }
    // Guards against a pass in which nothing was compared, for example if the declaration texts
    // stopped matching and each candidate was skipped. Methods are counted here and properties are
    // not.
    EXPECT_GE(checked, 4);  // KaprelText's four at least
}

}  // namespace
