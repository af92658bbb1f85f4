// kaprel-host run as its users meet it: a program's mistakes reported with
// their line and column and an exit code that tells what happened, never a
// crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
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
    {"unclosed_if", "Print \"a\"\nIf True Then\n  Print 1\n", 3, ":2:1: syntax error", "this If has no End If", ""},
    {"unclosed_for", "For i As Integer = 1 To 2\n  If i > 1 Then\n  End If\n", 3, ":1:1: syntax error",
     "this For has no Next", ""},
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

#ifdef _WIN32
const std::string kSuffix = ".dll";
#else
const std::string kSuffix = ".so";
#endif

// The reason given after "cannot load LIBRARY: ", up to the end of its line.
std::string LoadReason(const kt::ToolRun &run, const std::string &library) {
    std::string lead = "kaprel-host: cannot load " + library + ": ";
    size_t start = run.err.find(lead);
    if (start == std::string::npos) return "";
    start += lead.size();
    return run.err.substr(start, run.err.find('\n', start) - start);
}

// A library given by name is looked for beside the tool; a path as it is.
TEST(Run, FindsALibraryByNameBesideTheToolOrByPath) {
    std::string program = kt::WriteTestFile("library_by_name.rbs", "Print kpl_Mid(\"abc\", 2)\n");
    for (const std::string &library : {std::string("KaprelText"), "KaprelText" + kSuffix, kt::LibraryPath("KaprelText")}) {
        kt::ToolRun run = kt::RunTool({"run", "--library", library, program});
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, 0) << library << ": " << run.err;
        EXPECT_EQ(run.out, "bc\n") << library;
    }
    kt::ToolRun inspect = kt::RunTool({"inspect", "KaprelText"});
    EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
    EXPECT_EQ(inspect.out.compare(0, 11, "KaprelText\n"), 0) << inspect.out;
}

struct LoadFailureCase {
    const char *name;
    std::string library;
    std::string reason;  // the reason given, or "" for the system's own message
};

// A library that does not load stops the run before it starts and says why.
TEST(Run, ALibraryThatDoesNotLoadSaysWhy) {
    std::string text = kt::WriteTestFile("not-a-plugin.txt", "just text");
    std::string folder = kt::LibraryPath("KaprelText");
    folder = folder.substr(0, folder.find_last_of("/\\") + 1);
    const LoadFailureCase cases[] = {
        {"missing_name", "KaprelNone", "there is no KaprelNone" + kSuffix + " beside kaprel-host (in "},
        {"missing_path", kt::TestOutFolder() + "/none" + kSuffix, "there is no such file"},
        {"not_a_module", text, ""},
        {"module_without_entry", folder + "QuickTime.qts", "not a plug-in: it has no REALPluginMain"},
    };
    std::string program = kt::WriteTestFile("load_failure.rbs", "Print \"never\"\n");
    for (const LoadFailureCase &c : cases) {
        for (const char *command : {"run", "inspect"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + command);
            kt::ToolRun run = std::string(command) == "run" ? kt::RunTool({"run", "--library", c.library, program})
                                                            : kt::RunTool({"inspect", c.library});
            ExpectNoCrash(run);
            EXPECT_EQ(run.exitCode, std::string(command) == "run" ? 2 : 1);
            EXPECT_EQ(run.out, "");
            std::string reason = LoadReason(run, c.library);
            if (c.reason.empty())
                EXPECT_GT(reason.size(), 3u) << run.err;  // the system's message, whatever its words
            else
                EXPECT_EQ(reason.compare(0, c.reason.size(), c.reason), 0) << run.err;
        }
    }
}

TEST(Run, HelpAndVersionGoToStandardOutput) {
    kt::ToolRun help = kt::RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.compare(0, 19, "usage: kaprel-host "), 0) << help.out;
    EXPECT_TRUE(Contains(help.out, "--library")) << help.out;

    kt::ToolRun version = kt::RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, "kaprel-host " KAPREL_VERSION "\n");
}

TEST(Run, TheProgramGetsItsArguments) {
    std::string program = kt::WriteTestFile("arguments.rbs", "Print ArgCount & \" \" & Arg(2)\n");
    kt::ToolRun run = kt::RunTool({"run", program, "first", "second"});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2 second\n");
}

TEST(Run, UsageMistakesAreUsageErrors) {
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {}, {"run"}, {"run", "--library"}, {"inspect"}, {"--versions"}}) {
        kt::ToolRun run = kt::RunTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, "usage: kaprel-host ")) << run.err;
    }
}

}  // namespace
