// kaprel-host run as its users meet it: a program's mistakes reported with
// their line and column and an exit code that tells what happened, never a
// crash.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "tests/support/harness.h"
#include "tests/tools/tool_runner.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/image_files.h"
#include "tools/kaprel-host/plugins.h"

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

#ifdef _WIN32
// The headers of a DLL for the other bitness than this build's: what the
// system reads before it refuses one.
std::string OtherBitnessHeader() {
    std::string b(256, '\0');
    b[0] = 'M', b[1] = 'Z', b[60] = 64;
    b.replace(64, 4, std::string("PE\0\0", 4));
    unsigned machine = sizeof(void *) == 4 ? 0x8664 : 0x14C;
    b[68] = static_cast<char>(machine & 0xFF), b[69] = static_cast<char>(machine >> 8);
    return b;
}
#endif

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
#ifdef _WIN32
        // The system's own words would be "Bad EXE format" (error 193).
        {"other_bitness", kt::WriteTestFile("other-bits.dll", OtherBitnessHeader()),
         sizeof(void *) == 4 ? "it is a 64-bit library and this playground is 32-bit; run it in the 64-bit "
                               "playground, win64\\playground\\kaprel-host.exe"
                             : "it is a 32-bit library and this playground is 64-bit; run it in the 32-bit "
                               "playground, playground\\kaprel-host.exe"},
#endif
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

// A PNG of varied pixels, to cut short or damage.
std::string PngFile() {
    lang::Image image;
    image.width = image.height = 64;
    for (int i = 0; i < 64 * 64; ++i) image.pixels.push_back(static_cast<uint32_t>(i) * 2654435761u >> 8);
    return lang::EncodePng(image);
}

// A PNG's signature and header alone, for a picture of w x h pixels.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift);
    b += std::string("\x08\x02\0\0\0\0\0\0\0", 9);  // 8-bit RGB, then a CRC nothing checks
    return b;
}

// The messages of what a program cannot have say what it can; a note on a
// library that is not loaded comes only with a name that library registers.
TEST(Run, MessagesSayWhatToDo) {
    kt::WriteTestFile("photo.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
    kt::WriteTestFile("huge.bmp", BmpHeader(9000, 9000));
    kt::WriteTestFile("huge.png", PngHeader(30000, 30000));
    std::string png = PngFile();
    kt::WriteTestFile("cut.png", png.substr(0, png.size() / 2));
    std::string damaged = png;
    damaged.replace(41, 2, "\xFF\xFF");  // the zlib header of the first IDAT chunk's data
    kt::WriteTestFile("damaged.png", damaged);
    kt::WriteTestFile("cut.bmp", BmpHeader(4, 4) + std::string(44, '\x10'));  // of 48 bytes of pixels
    std::string out = kt::TestOutFolder() + "/";
    const AdviceCase cases[] = {
        {"jpeg", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"photo.jpg\")\n", 1,
         "it is neither a PNG nor a BMP file, the types LoadPicture reads"},
        {"picture_too_large", {}, "Dim p As New Picture(8000, 20000)\n", 1,
         "a Picture of 8000 x 20000 pixels is more than this host makes: at most 67108864 pixels, such as 8192 x 8192"},
        {"file_too_large", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"huge.bmp\")\n", 1,
         "a Picture of 9000 x 9000 pixels is more than this host makes"},
        {"png_too_large", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"huge.png\")\n", 1,
         "a Picture of 30000 x 30000 pixels is more than this host makes"},
        {"png_cut_short", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"cut.png\")\n", 1,
         "cut.png: the file is cut short: it ends after " + std::to_string(png.size() / 2) +
             " bytes, before its pixels do\n"},
        {"bmp_cut_short", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"cut.bmp\")\n", 1,
         "cut.bmp: the file is cut short: it ends after 98 bytes, before its pixels do\n"},
        {"png_damaged", {}, "Dim p As Picture = LoadPicture(Arg(1) & \"damaged.png\")\n", 1,
         "damaged.png: the file is a damaged PNG file: its pixels do not decode\n"},
        {"movie_left_out", {"KaprelText"}, "Print kpl_REALenterMovies\n", 3,
         "unknown name kpl_REALenterMovies (KaprelMovie is not loaded: " + kNoMovie + ")\n"},
        {"movie_member_left_out", {"KaprelText"}, "Dim m As New Movie\nm.GoToEndOfMovie\n", 3,
         "Movie has no method or property GoToEndOfMovie (KaprelMovie is not loaded: " + kNoMovie + ")\n"},
        {"surface_member_left_out", {"KaprelText"}, "Dim p As New Picture(1, 1)\nPrint p.kpl_GetPixel(0, 0)\n", 3,
         "Picture has no method or property kpl_GetPixel (KaprelSurface is not loaded: --library leaves it out)\n"},
        {"class_left_out", {"KaprelText"}, "Dim p As DblPoint\n", 3,
         "unknown type DblPoint (KaprelSurface is not loaded: --library leaves it out)\n"},
        {"text_left_out", {"KaprelSurface"}, "Print kpl_Mid(\"ab\", 2)\n", 3,
         "unknown method kpl_Mid (KaprelText is not loaded: --library leaves it out)\n"},
        // A name no Kaprel library registers is just unknown.
        {"unknown_name", {"KaprelText"}, "Print y\n", 3, ": error: unknown name y\n"},
        {"unknown_member", {"KaprelText"}, "Dim s As String\nPrint s.Lenght\n", 3,
         ": error: String has no method or property Lenght\n"},
        {"unknown_type", {"KaprelText"}, "Dim s As Strng\n", 3, ": error: unknown type Strng\n"},
#ifdef _WIN64
        {"no_movie_for_64_bits", {}, "Print kpl_REALenterMovies\n", 3,
         "unknown name kpl_REALenterMovies (KaprelMovie is not loaded: " + kNoMovie + ")\n"},
        {"no_note_for_64_bits", {}, "Print y\n", 3, ": error: unknown name y\n"},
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

// The note on a library that is not loaded knows each name the library
// registers, as inspect lists them: global methods and classes, and the
// members of its extensions of the host's classes.
TEST(Run, TheNamesOfEachLibraryAreKnownWhenItIsNotLoaded) {
    for (const char *library : {"KaprelText", "KaprelSurface", "KaprelMovie"}) {
        SCOPED_TRACE(library);
        std::FILE *f = std::fopen(kt::LibraryPath(library).c_str(), "rb");
        if (!f) continue;  // not built here (KaprelMovie on 64-bit Windows)
        std::fclose(f);
        kt::ToolRun inspect = kt::RunTool({"inspect", library});
        ASSERT_EQ(inspect.exitCode, 0) << inspect.err;
        std::string owner;
        bool ownClass = false;
        size_t names = 0;
        for (const std::string &line : kt::Lines(inspect.out)) {
            std::string name;
            if (line.compare(0, 8, "  class ") == 0) {
                name = line.substr(8, line.find(' ', 8) - 8);
                owner.clear();
                ownClass = true;
                EXPECT_EQ(lang::RegisteringLibrary("", name), library) << "class " << name;
                ++names;
                continue;
            }
            if (line.compare(0, 15, "  extension of ") == 0) owner = line.substr(15), ownClass = false;
            if (line == "  global methods") owner.clear(), ownClass = false;
            if (line.compare(0, 4, "    ") != 0 || ownClass) continue;
            std::string entry = line.substr(4);
            for (const char *kind : {"method ", "property "})
                if (entry.compare(0, std::strlen(kind), kind) == 0) entry = entry.substr(std::strlen(kind));
            name = entry.substr(0, entry.find_first_of("( "));
            EXPECT_EQ(lang::RegisteringLibrary(owner, name), library) << owner << "." << name;
            ++names;
        }
        EXPECT_GT(names, 3u) << inspect.out;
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

namespace {

// Whether a file of this UTF-8 name is on the disk, asked of the system in
// its own terms (on Windows in UTF-16), not through the tool.
bool OnDisk(const std::string &path) {
#ifdef _WIN32
    return GetFileAttributesW(lang::Utf16(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0;
#endif
}

void RemoveFile(const std::string &path) {
#ifdef _WIN32
    _wremove(lang::Utf16(path).c_str());
#else
    std::remove(path.c_str());
#endif
}

}  // namespace

// Files named in any language are the files of those names, for the
// program itself, the files it reads and writes and its FolderItems, and
// messages name them as they are written.
TEST(Run, FilesAreNamedInAnyLanguage) {
    const std::string folder = kt::MakeFolder(kt::TestOutFolder() + "/名前 café");
    for (const char *name : {"日本.txt", "café-out.png", "写真😀.bmp"}) RemoveFile(folder + "/" + name);
    std::string program = kt::WriteTestFile("名前 café/テスト-ü😀.rbs",
                                            "Dim folder As String = Arg(1) & \"/\"\n"
                                            "WriteFile folder & \"日本.txt\", \"日本\"\n"
                                            "Print ReadFile(folder & \"日本.txt\")\n"
                                            "Dim p As New Picture(3, 2)\n"
                                            "SavePicture p, folder & \"café-out.png\"\n"
                                            "Print LoadPicture(folder & \"café-out.png\").Width\n"
                                            "Dim f As FolderItem = GetFolderItem(folder & \"写真😀.bmp\")\n"
                                            "Print f.Exists\n"
                                            "SavePicture p, folder & \"写真😀.bmp\"\n"
                                            "Print f.Exists\n"
                                            "Print f.Length\n"
                                            "Print ReadFile(folder & \"無い.txt\")\n");
    kt::ToolRun run = kt::RunTool({"run", program, folder});
    ExpectNoCrash(run);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "日本\n3\nFalse\nTrue\n78\n");
    EXPECT_EQ(run.err, program + ":12:7: run-time error: cannot read the file " + folder +
                           "/無い.txt: No such file or directory\n");
    for (const char *name : {"日本.txt", "café-out.png", "写真😀.bmp"}) EXPECT_TRUE(OnDisk(folder + "/" + name)) << name;
}

// AbsolutePath names the file from the top of the file system, whatever
// the path given.
TEST(Run, AbsolutePathIsAbsolute) {
    std::string program =
        kt::WriteTestFile("absolute.rbs", "Print GetFolderItem(\"sub/../b.txt\").AbsolutePath\n"
                                          "Print GetFolderItem(\"./c.txt\").AbsolutePath\n");
    kt::ToolJob job{{"run", program}, kt::TestOutFolder()};
    kt::ToolRun run = kt::RunTools({job}, 1).front();
    EXPECT_EQ(run.exitCode, 0) << run.err;
#ifdef _WIN32
    char full[4096];
    GetFullPathNameA((kt::TestOutFolder() + "\\b.txt").c_str(), sizeof full, full, nullptr);
    std::string b = full;
    GetFullPathNameA((kt::TestOutFolder() + "\\c.txt").c_str(), sizeof full, full, nullptr);
    EXPECT_EQ(run.out, b + "\n" + full + "\n");
#else
    EXPECT_EQ(run.out, kt::TestOutFolder() + "/b.txt\n" + kt::TestOutFolder() + "/c.txt\n");
#endif
}

// A time limit stops a program as Ctrl-C does: what it printed is kept, a
// line says where it stopped, and the exit code is its own. Loops with a
// body and without one both stop.
TEST(Run, ATimeLimitStopsTheProgramKeepingItsOutput) {
    struct LimitCase {
        const char *name, *limit, *program, *where;
    };
    const LimitCase cases[] = {
        {"empty_do", "1", "Print \"a\"\nPrint \"b\"\nDo\nLoop\n", ":3:1: stopped: the time limit of 1 second ran out at line 3\n"},
        {"while_with_a_body", "0.5", "Print \"a\"\nPrint \"b\"\nDim n As Integer\nWhile True\nn = n + 1\nWend\n",
         ": stopped: the time limit of 0.5 seconds ran out at line "},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string program = kt::WriteTestFile(std::string("limit_") + c.name + ".rbs", c.program);
        kt::ToolRun run = kt::RunTool({"run", "--library", "KaprelText", "--time-limit", c.limit, program});
        ExpectNoCrash(run);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.out, "a\nb\n");
        EXPECT_TRUE(Contains(run.err, c.where)) << run.err;
        EXPECT_EQ(kt::Lines(run.err).size(), 1u) << run.err;
    }
    for (const char *limit : {"0", "-1", "ten", "1s", ""}) {
        SCOPED_TRACE(limit);
        kt::ToolRun run = kt::RunTool({"run", "--time-limit", limit, "never.rbs"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, std::string("kaprel-host: --time-limit takes a number of seconds more than 0, such as 10 "
                                       "or 0.5, not ") + limit + "\n");
    }
}

// --help tells the commands and options, the language in short, and where
// the rest is described.
TEST(Run, HelpSummarisesTheLanguage) {
    kt::ToolRun help = kt::RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *part : {"inspect", "--library", "--time-limit SECONDS", "Statements", "For i [As Integer] = a To b",
                             "Types", "Integer, Double, Boolean, Color, String", "Built-ins", "LoadPicture",
                             "GetFolderItem", "examples/README.md", "reference.html", "INSTALL.txt", "5 when"})
        EXPECT_TRUE(Contains(help.out, part)) << part;
    for (const std::string &line : kt::Lines(help.out)) EXPECT_LE(line.size(), 80u) << line;
}
