// A long program in kaprel-host: the stand-ins keep no record of the calls
// they serve, so the tool's memory stays where it was after the first part
// of the run, however many calls follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/tools/tool_runner.h"

namespace {

// The quick calls of the run: KaprelMovie's, or KaprelText's where this
// build has no KaprelMovie (64-bit Windows). Each is the variables it
// needs, the loop's body, and its part of the last line.
struct QuickCalls {
    const char *setUp, *call, *printed;
    const char *lastLine;  // the whole last line the program prints
};

const QuickCalls kMovieCalls = {
    "Dim m As Movie = NewStandInMovie(600, 16, 12)\n"
    "m.AddVideoTrack(10, 100, 1, 0)\n"
    "Dim frame As Picture\n"
    "Dim tracks As Integer\n",
    "    If i Mod 1000 = 0 Then\n"
    "      frame = m.GetMoviePict(1.0)\n"
    "    Else\n"
    "      tracks = m.GetMovieTrackCount\n"
    "    End If\n",
    " & \" \" & tracks & \" \" & frame.Width",
    "&h00323232 200 1 16"};

const QuickCalls kTextCalls = {
    "Dim piece As String\n",
    "    If i Mod 1000 = 0 Then\n"
    "      piece = kpl_Mid(\"ABC\", 3)\n"
    "    Else\n"
    "      piece = kpl_LenMid(\"ABC\", 3, 1)\n"
    "    End If\n",
    " & \" \" & piece",
    "&h00323232 200 C"};

const QuickCalls &Quick() { return kt::IsBuilt("KaprelMovie") ? kMovieCalls : kTextCalls; }

// SURFACE KaprelSurface calls and QUICK quick calls, a tenth of each first,
// then the rest; the tool's peak memory is printed after each part.
std::string Program(const QuickCalls &quick) {
    return std::string("Dim surfaceCalls As Integer = Val(Arg(1))\n"
                       "Dim quickCalls As Integer = Val(Arg(2))\n"
                       "Dim w As New MemoryBlock(4)\n"
                       "w.Byte(0) = 200\n"
                       "Dim p As Picture = kpl_MergePlaneMemoryBlock(2, 2, w, w, w)\n") +
           quick.setUp +
           "Dim c As Color\n"
           "Dim plane As MemoryBlock\n"
           "Dim part, i, n As Integer\n"
           "For part = 1 To 2\n"
           "  n = surfaceCalls \\ 10\n"
           "  If part = 2 Then n = surfaceCalls - n\n"
           "  For i = 1 To n\n"
           "    If i Mod 2 = 0 Then\n"
           "      c = p.kpl_GetPixel(0.5, 0.5)\n"
           "    Else\n"
           "      plane = p.kpl_GetPlaneMemoryBlock(0)\n"
           "    End If\n"
           "  Next\n"
           "  n = quickCalls \\ 10\n"
           "  If part = 2 Then n = quickCalls - n\n"
           "  For i = 1 To n\n" +
           quick.call +
           "  Next\n"
           "  Print PeakMemoryKB\n"
           "Next\n"
           "Print c & \" \" & plane.Byte(0)" +
           quick.printed + "\n";
}

// Ten million calls in all. Under Wine a KaprelSurface call goes through
// Wine's GDI and takes some hundred microseconds, so there most of them are
// quick calls; under the sanitizers every call takes some twenty
// times as long, so there are a million.
#if defined(_WIN32)
const int kCalls = 10000000;
const int kSurfaceCalls = 100000;
#elif defined(KAPREL_SANITIZED)
const int kCalls = 1000000;
const int kSurfaceCalls = 200000;
#else
const int kCalls = 10000000;
const int kSurfaceCalls = 5000000;
#endif
const int kQuickCalls = kCalls - kSurfaceCalls;

// What the run may add after its first tenth: the output's buffers and the
// like, nothing that grows with the calls (a record of each came to several
// hundred megabytes here).
const long kGrowthKB = 4096;

TEST(LongRun, MillionsOfCallsRunInFlatMemory) {
    std::string path = kt::WriteTestFile("long_run.rbs", Program(Quick()));
    kt::ToolRun run = kt::RunTool({"run", path, std::to_string(kSurfaceCalls), std::to_string(kQuickCalls)});
    EXPECT_FALSE(run.crashed);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = kt::Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[2], Quick().lastLine);
    long start = std::stol(lines[0]), end = std::stol(lines[1]);
    EXPECT_GT(start, 0);
    EXPECT_LE(end - start, kGrowthKB) << "peak memory after a tenth of the calls " << start << " KB, at the end " << end
                                      << " KB";
}

}  // namespace
