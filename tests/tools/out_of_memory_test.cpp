// kaprel-host never aborts for want of memory: a program that asks for more
// than there is stops with a run-time error that names what it could not
// have, and a String longer than an Integer can count is refused. Natively
// the tool's address space is limited to reach the shortage; a 32-bit
// Windows tool reaches it within its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "tests/tools/tool_runner.h"

namespace {

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A test file of `size` bytes that takes no room on the disk; its path, or
// "".
std::string SparseFile(const std::string &name, long long size) {
    std::string path = kt::WriteTestFile(name, "");
#ifdef _WIN32
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    LARGE_INTEGER end;
    end.QuadPart = size;
    bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok ? path : "";
#else
    return truncate(path.c_str(), size) == 0 ? path : "";
#endif
}

const char kDoubling[] =
    "Dim s As String = \"x\"\n"
    "For i As Integer = 1 To 40\n"
    "  s = s + s\n"
    "Next\n"
    "Print LenB(s)\n";

std::string ManyLines(int lines) {
    std::string program;
    for (int i = 0; i < lines; ++i) program += "Print \"" + std::string(40, 'x') + "\" & kpl_Mid(\"abc\", 2)\n";
    return program;
}

struct ShortageCase {
    const char *name;
    std::string program;
    unsigned long long addressSpace;  // natively
    const char *where;                // ":line:" or ":line:column:" of the run-time error
    const char *message;              // a part of it
};

#if defined(__SANITIZE_ADDRESS__)
const bool kLimitable = false;  // the sanitizer's shadow memory needs the address space
#elif defined(_WIN32)
const bool kLimitable = false;
#else
const bool kLimitable = true;
#endif

const unsigned long long kMB = 1024 * 1024;

// Each part of the tool that wants memory, short of it.
TEST(OutOfMemory, EachShortageIsARunTimeErrorThatSaysWhatWasWanted) {
    if (!kLimitable) GTEST_SKIP() << "no limit on the tool's memory in this build";
    const ShortageCase cases[] = {
        // Where it runs out (the sum or a copy of s) depends on the heap.
        {"string", kDoubling, 1000 * kMB, ":3:", "run-time error: not enough memory for a String of "},
        {"picture", "Dim p As New Picture(8192, 8192)\nPrint p.Width\n", 150 * kMB, ":1:14:",
         "run-time error: not enough memory for a Picture of 8192 x 8192 pixels"},
        {"program", ManyLines(100000), 150 * kMB, ":1:1:",
         "run-time error: not enough memory to read the program's 6900000 bytes"},
        {"library_string",
         "Dim s As String = \"x\"\nFor i As Integer = 1 To 28\n  s = s + s\nNext\nPrint LenB(kpl_MidB(s, 2))\n", 900 * kMB,
         ":5:12:", "run-time error: not enough memory for a String of 268435455 bytes, which kpl_MidB asked the host for"},
        {"block", "Dim m As New MemoryBlock(1500000000)\nPrint m.Size\n", 1000 * kMB, ":1:14:",
         "run-time error: the host could not make a MemoryBlock of 1500000000 bytes"},
    };
    std::vector<kt::ToolJob> jobs;
    for (const ShortageCase &c : cases) {
        std::string path = kt::WriteTestFile(std::string("shortage_") + c.name + ".rbs", c.program);
        jobs.push_back({{"run", "--library", "KaprelText", path}, "", c.addressSpace});
    }
    std::vector<kt::ToolRun> runs = kt::RunTools(jobs, 2);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(runs[i].crashed) << runs[i].err;
        EXPECT_EQ(runs[i].exitCode, 1) << runs[i].err;
        EXPECT_TRUE(Contains(runs[i].err, cases[i].where)) << runs[i].err;
        EXPECT_TRUE(Contains(runs[i].err, cases[i].message)) << runs[i].err;
        EXPECT_FALSE(Contains(runs[i].err, "terminate")) << runs[i].err;
    }
}

// A 32-bit tool runs out of address space before a String reaches 2^31 bytes.
TEST(OutOfMemory, AStringThatOutgrowsAThirtyTwoBitProcessStopsTheProgram) {
    if (sizeof(void *) != 4) GTEST_SKIP() << "a 64-bit tool has the memory; it refuses the String at 2^31 bytes";
    kt::ToolRun run = kt::RunTool({"run", kt::WriteTestFile("doubling.rbs", kDoubling)});
    EXPECT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // Where the memory ran out (the sum or a copy of s) depends on the heap.
    EXPECT_TRUE(Contains(run.err, ":3:")) << run.err;
    EXPECT_TRUE(Contains(run.err, "run-time error: not enough memory for a String of ")) << run.err;
}

// A file longer than a String holds is not read, as a program or as a
// String, on every build.
TEST(OutOfMemory, AFileLongerThanAStringHoldsIsRefused) {
    std::string huge = SparseFile("three-gigabytes.rbs", 3LL << 30);
    ASSERT_NE(huge, "");
    const std::string refusal = "it is longer than a String holds (2147483647 bytes)";

    kt::ToolRun asString = kt::RunTool({"run", kt::WriteTestFile("read_huge.rbs", "Print LenB(ReadFile(Arg(1)))\n"), huge});
    EXPECT_FALSE(asString.crashed) << asString.err;
    EXPECT_EQ(asString.exitCode, 1) << asString.err;
    EXPECT_TRUE(Contains(asString.err, ":1:12: run-time error: cannot read the file " + huge + ": " + refusal))
        << asString.err;

    kt::ToolRun asProgram = kt::RunTool({"run", huge});
    EXPECT_FALSE(asProgram.crashed) << asProgram.err;
    EXPECT_EQ(asProgram.exitCode, 2) << asProgram.err;
    EXPECT_EQ(asProgram.err, "kaprel-host: cannot read the program " + huge + ": " + refusal + "\n");
    std::remove(huge.c_str());
}

}  // namespace
