// kaprel-host run as its users meet it: a program's mistakes reported with
// their line and column and an exit code that tells what happened, never a
// crash.
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

namespace {

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// No sanitizer report, no signal, no exception ended the tool.
void ExpectNoCrash(const kt::ToolRun &run) {
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_FALSE(Contains(run.err, "Sanitizer")) << run.err;
    EXPECT_FALSE(Contains(run.err, "runtime error:")) << run.err;
}

struct MistakeCase {
    const char *name;
    const char *program;
    int exitCode;
    const char *where;    // ":line:column: kind"
    const char *message;  // a part of the message
    const char *printed;  // what the program printed before it stopped
};

const MistakeCase kMistakes[] = {
    {"syntax", "Print \"a\"\nPrint (1 + 2\n", 3, ":2:13: syntax error", "expected ')'", ""},
    {"unterminated_string", "Print \"abc\n", 3, ":1:7: syntax error", "no closing quote", ""},
    {"unknown_method", "Dim s As String\ns = kpl_Midd(\"abc\", 2)\n", 3, ":2:5: error", "unknown method kpl_Midd", ""},
    {"unknown_member", "Dim m As MemoryBlock = New MemoryBlock(2)\nm.Frobnicate 1\n", 3, ":2:3: error",
     "MemoryBlock has no method or property Frobnicate", ""},
    {"wrong_argument_type", "Print kpl_Mid(\"abc\", \"2\")\n", 3, ":1:22: error",
     "argument 2 of kpl_Mid(Source as String, Start as Integer) as String must be an Integer, not a String", ""},
    {"wrong_argument_count", "Print kpl_LenMidB(\"abc\", 1)\n", 3, ":1:7: error", "wrong arguments for kpl_LenMidB", ""},
    {"wrong_assignment", "Dim n As Integer\nn = kpl_Mid(\"abc\", 2)\n", 3, ":2:5: error", "cannot assign a String to an Integer",
     ""},
    // A mistake anywhere stops the program before it prints anything.
    {"found_before_running", "Print \"never\"\nPrint kpl_Mid(1, 1)\n", 3, ":2:15: error", "must be a String", ""},
    {"missing_input_file", "Print \"before\"\nDim s As String = ReadFile(\"no-such-file.txt\")\nPrint \"after\"\n", 1,
     ":2:19: run-time error", "cannot read the file no-such-file.txt", "before\n"},
    {"nil_object", "Dim m As MemoryBlock\nPrint m.Size\n", 1, ":2:9: run-time error", "Nil object", ""},
    {"division_by_zero", "Dim n As Integer\nPrint 1 \\ n\n", 1, ":2:9: run-time error", "division by zero", ""},
    {"outside_a_block", "Dim m As New MemoryBlock(4)\nm.Byte(4) = 1\n", 1, ":2:3: run-time error",
     "offset 4 lies outside this MemoryBlock of 4 bytes", ""},
};

class RunMistakes : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(RunMistakes, ReportedAtTheirLineAndColumn) {
    const MistakeCase &c = GetParam();
    std::string path = kt::WriteTestFile(std::string("mistake_") + c.name + ".rbs", c.program);
    kt::ToolRun run = kt::RunTool({"run", path});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(Contains(run.err, path + c.where)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(run.out, c.printed);
    EXPECT_FALSE(Contains(run.err, "left behind")) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, RunMistakes, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<MistakeCase> &info) { return std::string(info.param.name); });

TEST(Run, AMissingProgramFileCannotStart) {
    kt::ToolRun run = kt::RunTool({"run", kt::TestOutFolder() + "/no-such-program.rbs"});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, "cannot read the program")) << run.err;
}

TEST(Run, AFileThatIsNoPluginCannotStart) {
    std::string program = kt::WriteTestFile("hello.rbs", "Print \"hello\"\n");
    std::string notPlugin = kt::WriteTestFile("not-a-plugin.txt", "just text");
    kt::ToolRun run = kt::RunTool({"run", "--library", notPlugin, program});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, "cannot load")) << run.err;
}

TEST(Run, TheProgramGetsItsArguments) {
    std::string program = kt::WriteTestFile("arguments.rbs", "Print ArgCount & \" \" & Arg(2)\n");
    kt::ToolRun run = kt::RunTool({"run", program, "first", "second"});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2 second\n");
}

TEST(Run, NoProgramIsAUsageError) {
    kt::ToolRun run = kt::RunTool({"run"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Contains(run.err, "usage")) << run.err;
}

}  // namespace
