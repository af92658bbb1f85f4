// kaprel-host run as its users meet it: a program's mistakes reported with
// their line and column and an exit code that tells what happened, never a
// crash.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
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

// A library loaded twice, from one file or from a copy, would make each of
// its methods ambiguous: the run does not start, and the message names both
// files.
TEST(Run, OneLibraryLoadedTwiceIsRefusedNamingBothFiles) {
    std::string original = kt::LibraryPath("KaprelText");
    std::ifstream in(original, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string copy = kt::WriteTestFile("KaprelTextCopy" + kSuffix, bytes.str());
    std::string program = kt::WriteTestFile("loaded_twice.rbs", "Print \"never\"\n");
    for (const std::string &second : {copy, original}) {
        SCOPED_TRACE(second);
        kt::ToolRun run = kt::RunTool({"run", "--library", "KaprelText", "--library", second, program});
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "kaprel-host: cannot load " + second + ": it registers what " + original +
                               " registered already, as a second copy of one library does; load one of them\n");
    }
}

struct AdviceCase {
    const char *name;
    std::vector<std::string> libraries;  // --library each; none: those beside the tool
    const char *program;
    int exitCode;
    std::string message;  // a part of what the tool says
};

// A BMP file's headers alone, for a picture of w x h pixels.
std::string BmpHeader(int32_t w, int32_t h) {
    std::string b = "BM";
    auto add = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>(v >> (8 * i));
    };
    add(54, 4), add(0, 4), add(54, 4);                                      // file size, reserved, offset
    add(40, 4), add(static_cast<uint32_t>(w), 4), add(static_cast<uint32_t>(h), 4), add(1, 2), add(24, 2);
    for (int i = 0; i < 6; ++i) add(0, 4);
    return b;
}

// Why KaprelMovie is not there when --library leaves it out.
#ifdef _WIN64
const std::string kNoMovie =
    "there is none for 64-bit Windows, as QuickTime for Windows is 32-bit only; movie programs run in the Linux "
    "playground";
#else
const std::string kNoMovie = "--library leaves it out";
#endif

// The messages of what a program cannot have say what it can.
TEST(Run, MessagesSayWhatToDo) {
    kt::WriteTestFile("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    kt::WriteTestFile("huge.bmp", BmpHeader(9000, 9000));
    std::string out = kt::TestOutFolder() + "/";
    const AdviceCase cases[] = {
        {"jpeg", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"photo.jpg\")\n", 1,
         "it is neither a PNG nor a BMP file, the types LoadPicture reads"},
        {"picture_too_large", {}, "Dim p As New Picture(8000, 20000)\n", 1,
         "a Picture of 8000 x 20000 pixels is more than this host makes: at most 67108864 pixels, such as 8192 x 8192"},
        {"file_too_large", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"huge.bmp\")\n", 1,
         "a Picture of 9000 x 9000 pixels is more than this host makes"},
        {"movie_left_out", {"KaprelText"}, "Print kpl_REALenterMovies\n", 3,
         "unknown name kpl_REALenterMovies (KaprelSurface is not loaded: --library leaves it out; "
         "KaprelMovie is not loaded: " + kNoMovie + ")"},
        {"class_left_out", {"KaprelText"}, "Dim p As DblPoint\n", 3, "unknown type DblPoint (KaprelSurface is not loaded"},
#ifdef _WIN64
        {"no_movie_for_64_bits", {}, "Print kpl_REALenterMovies\n", 3,
         "unknown name kpl_REALenterMovies (KaprelMovie is not loaded: " + kNoMovie + ")"},
#endif
    };
    for (const AdviceCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"run"};
        for (const std::string &library : c.libraries) args.insert(args.end(), {"--library", library});
        args.push_back(kt::WriteTestFile(std::string("advice_") + c.name + ".rbs", c.program));
        args.push_back(out);
        kt::ToolRun run = kt::RunTool(args);
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    }
}

// Each spelling of help and version, before a command or after it, prints
// to standard output and succeeds.
TEST(Run, HelpAndVersionGoToStandardOutput) {
    const std::vector<std::vector<std::string>> helps = {
        {"--help"}, {"-h"}, {"run", "--help"}, {"run", "--library", "KaprelText", "-h"}, {"inspect", "-h"}};
    for (const std::vector<std::string> &args : helps) {
        SCOPED_TRACE(args.back() + " after " + std::to_string(args.size() - 1) + " arguments");
        kt::ToolRun help = kt::RunTool(args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(help.out.compare(0, 19, "usage: kaprel-host "), 0) << help.out;
        EXPECT_TRUE(Contains(help.out, "--library")) << help.out;
    }
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"--version"}, {"-V"}, {"run", "-V"}, {"inspect", "--version"}}) {
        SCOPED_TRACE(args.back());
        kt::ToolRun version = kt::RunTool(args);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(version.out, "kaprel-host " KAPREL_VERSION "\n");
    }
}

// On Windows a file or a pipe gets lines that end in CR LF, the errors' too;
// a CR LF the program prints itself stays one line end. Elsewhere LF.
TEST(Run, LinesEndTheSystemsWayInAFileOrAPipe) {
    std::string program = kt::WriteTestFile("line_ends.rbs",
                                            "Print \"a\"\nPrint \"b\" & ChrB(13) & ChrB(10) & \"c\"\nPrint\n"
                                            "Print ChrB(300)\n");
#ifdef _WIN32
    const std::string printed = "a\r\nb\r\nc\r\n\r\n", end = "\r\n";
#else
    const std::string printed = "a\nb\r\nc\n\n", end = "\n";
#endif
    kt::ToolRun run = kt::RunTool({"run", program});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.outBytes, printed);
    ASSERT_GE(run.errBytes.size(), end.size());
    EXPECT_EQ(run.errBytes.substr(run.errBytes.size() - end.size()), end) << run.errBytes;
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
}

// What follows the program is the program's own, options included.
TEST(Run, TheProgramGetsItsArguments) {
    std::string program = kt::WriteTestFile("arguments.rbs", "Print ArgCount & \" \" & Arg(2) & \" \" & Arg(3)\n");
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"run", program, "first", "second", "--frobnicate"}, {"run", "--", program, "first", "second", "--frobnicate"}}) {
        kt::ToolRun run = kt::RunTool(args);
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "3 second --frobnicate\n");
    }
}

TEST(Run, UsageMistakesAreUsageErrors) {
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {}, {"run"}, {"run", "--library"}, {"run", "--"}, {"inspect"}, {"inspect", "--markdown"}}) {
        kt::ToolRun run = kt::RunTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, "usage: kaprel-host ")) << run.err;
    }
}

struct UnknownOptionCase {
    const char *name;
    std::vector<std::string> args;  // "PROGRAM" stands for a program that would run
    const char *option;
};

// An option no command knows is named, never taken for a program or a
// library, and nothing runs.
TEST(Run, AnUnknownOptionIsNamedAndNothingRuns) {
    std::string program = kt::WriteTestFile("unknown_option.rbs", "Print \"ran\"\n");
    const UnknownOptionCase cases[] = {
        {"alone", {"--frobnicate"}, "--frobnicate"},
        {"short", {"-v"}, "-v"},
        {"before_a_command", {"--frobnicate", "run", "PROGRAM"}, "--frobnicate"},
        {"run", {"run", "--frobnicate", "PROGRAM"}, "--frobnicate"},
        {"run_after_a_library", {"run", "--library", "KaprelText", "-x", "PROGRAM"}, "-x"},
        {"run_an_inspect_option", {"run", "--markdown", "PROGRAM"}, "--markdown"},
        {"inspect", {"inspect", "--frobnicate", "KaprelText"}, "--frobnicate"},
        {"inspect_after_a_library", {"inspect", "KaprelText", "--frobnicate"}, "--frobnicate"},
        {"inspect_a_run_option", {"inspect", "--library", "KaprelText"}, "--library"},
    };
    for (const UnknownOptionCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (std::string &a : args)
            if (a == "PROGRAM") a = program;
        kt::ToolRun run = kt::RunTool(args);
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("kaprel-host: unknown option ") + c.option + " (see --help)\n");
    }
    kt::ToolRun command = kt::RunTool({"frobnicate"});
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_EQ(command.err, "kaprel-host: unknown command frobnicate (see --help)\n");
}

// "--" ends the options, so a name that starts with "-" can still be given.
TEST(Run, AfterTwoDashesNothingIsAnOption) {
    kt::ToolRun inspect = kt::RunTool({"inspect", "--", "KaprelText"});
    EXPECT_EQ(inspect.exitCode, 0) << inspect.err;
    EXPECT_EQ(inspect.out.compare(0, 11, "KaprelText\n"), 0) << inspect.out;
    kt::ToolRun dashed = kt::RunTool({"inspect", "--", "-KaprelText"});
    EXPECT_EQ(dashed.exitCode, 1);
    EXPECT_TRUE(Contains(dashed.err, "kaprel-host: cannot load -KaprelText: there is no -KaprelText")) << dashed.err;
}

// A folder where a file belongs is called one, with or without a trailing
// separator, for the program and for a library.
TEST(Run, AFolderIsCalledAFolder) {
    std::string folder = kt::TestOutFolder();
    std::string program = kt::WriteTestFile("beside_a_folder.rbs", "Print \"never\"\n");
    for (const std::string &path : {folder, folder + "/"}) {
        SCOPED_TRACE(path);
        kt::ToolRun asProgram = kt::RunTool({"run", path});
        ExpectNoCrash(asProgram);
        EXPECT_EQ(asProgram.exitCode, 2);
        EXPECT_EQ(asProgram.err, "kaprel-host: cannot read the program " + path + ": it is a folder\n");

        kt::ToolRun asLibrary = kt::RunTool({"run", "--library", path, program});
        ExpectNoCrash(asLibrary);
        EXPECT_EQ(asLibrary.exitCode, 2);
        EXPECT_EQ(asLibrary.out, "");
        EXPECT_EQ(LoadReason(asLibrary, path), "it is a folder") << asLibrary.err;

        kt::ToolRun inspected = kt::RunTool({"inspect", path});
        EXPECT_EQ(inspected.exitCode, 1);
        EXPECT_EQ(LoadReason(inspected, path), "it is a folder") << inspected.err;
    }
    // A program's own reading of a folder, or writing to one, says so too,
    // in the same words on both builds.
    struct Access {
        const char *name;
        const char *program;
        const char *message;
        std::vector<std::string> paths;
    };
    std::string named = kt::MakeFolder(folder + "/a-folder.png");
    const Access accesses[] = {
        {"reads_a_folder", "Dim s As String = ReadFile(Arg(1))\n", "cannot read the file ", {named, named + "/"}},
        {"writes_a_folder", "WriteFile Arg(1), \"x\"\n", "cannot write the file ", {named, named + "/"}},
        {"saves_a_picture_as_a_folder", "Dim p As New Picture(1, 1)\nSavePicture p, Arg(1)\n", "cannot write the file ",
         {named}},
    };
    for (const Access &a : accesses) {
        for (const std::string &path : a.paths) {
            SCOPED_TRACE(std::string(a.name) + " " + path);
            std::string program = kt::WriteTestFile(std::string(a.name) + ".rbs", a.program);
            kt::ToolRun run = kt::RunTool({"run", program, path});
            ExpectNoCrash(run);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(Contains(run.err, a.message + path + ": it is a folder\n")) << run.err;
        }
    }
}

struct ByteOrderMarkCase {
    const char *name;
    std::string program;
    int exitCode;
    const char *printed;
    const char *where;  // ":line:column: kind" of the mistake, or ""
};

// A UTF-8 byte-order mark, as Notepad saves one, is skipped at the start of
// a program and only there; columns on the first line count from after it.
TEST(Run, AByteOrderMarkStartsAProgramUnseen) {
    const std::string bom = "\xEF\xBB\xBF";
    const ByteOrderMarkCase cases[] = {
        {"at_the_start", bom + "Print \"a\"\r\nPrint kpl_Mid(\"abc\", 2)\r\n", 0, "a\nbc\n", ""},
        {"alone", bom, 0, "", ""},
        {"before_a_comment", bom + "' a comment\nPrint 1\n", 0, "1\n", ""},
        {"columns_after_it", bom + "Print (1 + 2\n", 3, "", ":1:13: syntax error"},
        {"on_a_later_line", "Print 1\n" + bom + "Print 2\n", 3, "", ":2:1: syntax error"},
        {"twice", bom + bom + "Print 1\n", 3, "", ":1:1: syntax error"},
        {"only_part_of_one", "\xEF\xBB" "Print 1\n", 3, "", ":1:1: syntax error"},
    };
    for (const ByteOrderMarkCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = kt::WriteTestFile(std::string("bom_") + c.name + ".rbs", c.program);
        kt::ToolRun run = kt::RunTool({"run", path});
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.printed);
        if (*c.where) {
            EXPECT_TRUE(Contains(run.err, path + c.where)) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// UTF-16 as UTF-16LE or UTF-16BE bytes, with the byte-order mark U+FEFF
// first when `mark`.
std::string Utf16(const std::u16string &text, bool bigEndian, bool mark = true) {
    std::string out;
    std::u16string all = mark ? u"\uFEFF" + text : text;
    for (char16_t c : all) {
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

struct EncodingCase {
    const char *name;
    std::string program;
    int exitCode;
    const char *printed;
    const char *err;  // after "PROGRAM", or after "cannot read the program PROGRAM: "
};

// A program saved by Notepad as "Unicode" (UTF-16LE) or "Unicode big
// endian" runs as the same program in UTF-8 would, its strings in UTF-8; one
// in an encoding the tool does not read is named, and nothing runs.
TEST(Run, AProgramInUtf16RunsAndOtherEncodingsAreNamed) {
    const std::string notRead = ", which kaprel-host does not read (save it as UTF-8, ANSI or Unicode)\n";
    const std::u16string program = u"Print \"\u3042\U0001F600\" & 1\r\nPrint LenB(\"\u00E9\")\r\n";
    const EncodingCase cases[] = {
        {"utf16le", Utf16(program, false), 0, "\xE3\x81\x82\xF0\x9F\x98\x80" "1\n2\n", ""},
        {"utf16be", Utf16(program, true), 0, "\xE3\x81\x82\xF0\x9F\x98\x80" "1\n2\n", ""},
        {"utf16le_mark_alone", Utf16(u"", false), 0, "", ""},
        {"utf16le_mistake", Utf16(u"Print \"\u3042\"\r\nPrint (1\r\n", false), 3, "", ":2:9: syntax error: expected ')'"},
        {"utf16be_unexpected", Utf16(u"Print \"\u3042\" \u3042\n", true), 3, "", ":1:13: syntax error: unexpected character U+3042\n"},
        {"utf16le_half_a_character", Utf16(u"Print 1\r\nPrint 2", false) + "P", 2, "",
         "it is UTF-16 (little-endian) and ends in half a character on line 2\n"},
        {"utf16be_lone_surrogate", Utf16(u"Print 1\nPrint \"", true) + std::string("\xD8\x00", 2), 2, "",
         "it is UTF-16 (big-endian) and has half of a surrogate pair on line 2\n"},
        {"utf16le_surrogates_reversed", Utf16(u"Print 1\r\rPrint \"\xDE00\xD83D\"", false), 2, "",
         "it is UTF-16 (little-endian) and has half of a surrogate pair on line 3\n"},
        {"utf16le_without_a_mark", Utf16(u"Print 1\r\n", false, false), 2, "",
         "it looks like UTF-16 (little-endian) without a byte-order mark"},
        {"utf16be_without_a_mark", Utf16(u"Print 1\r\n", true, false), 2, "",
         "it looks like UTF-16 (big-endian) without a byte-order mark"},
        {"utf32le", std::string("\xFF\xFE\0\0P\0\0\0", 8), 2, "", "it is in UTF-32 (little-endian)"},
        {"utf32be", std::string("\0\0\xFE\xFF\0\0\0P", 8), 2, "", "it is in UTF-32 (big-endian)"},
        {"utf7", "+/v8-Print 1\n", 2, "", "it is in UTF-7"},
    };
    for (const EncodingCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = kt::WriteTestFile(std::string("encoding_") + c.name + ".rbs", c.program);
        kt::ToolRun run = kt::RunTool({"run", "--library", "KaprelText", path});
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out, c.printed);
        if (c.exitCode == 2) {
            std::string lead = "kaprel-host: cannot read the program " + path + ": " + c.err;
            EXPECT_EQ(run.err.compare(0, lead.size(), lead), 0) << run.err;
            if (Contains(c.err, "mark") || Contains(c.err, "it is in")) {
                EXPECT_EQ(run.err, lead + notRead);
            }
        } else if (*c.err) {
            EXPECT_EQ(run.err.compare(0, path.size() + std::strlen(c.err), path + c.err), 0) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// What the tool says of a byte it did not expect never holds the byte.
TEST(Run, AnUnexpectedByteIsReportedByItsCode) {
    std::string path = kt::WriteTestFile("unexpected_nul.rbs", std::string("Print \"a\"\nPrint 1 \0 2\n", 20));
    kt::ToolRun run = kt::RunTool({"run", path});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, path + ":2:9: syntax error: unexpected character \\x00\n");
}

}  // namespace
