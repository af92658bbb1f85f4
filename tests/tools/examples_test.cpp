// The tour's programs, run as the tour runs them, with a few results each
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/tool_runner.h"

namespace {

// Runs examples/NAME from the top of the tree (the tests' working folder),
// writing into a folder of the build.
kt::ToolRun RunExample(const std::string &name) {
    kt::ToolRun run = kt::RunTool({"run", "examples/" + name, kt::TestOutFolder()});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run;
}

void ExpectLine(const kt::ToolRun &run, const std::string &line) {
    std::vector<std::string> lines = kt::Lines(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "no line \"" << line << "\" in\n" << run.out;
}

// The sample, 吾輩は猫である。名前はまだ無い。ｶﾀｶﾅとABC、表示も。 in Shift-JIS:
// 8C E1 | 94 79 | 82 CD | 94 4C | ... 16 two-byte characters, then
// B6 C0 B6 C5 (ｶﾀｶﾅ) at bytes 33 to 36, 82 C6, 41 42 43 at 39 to 41,
// 81 41 | 95 5C | 8E A6 | 82 E0 | 81 42 ending at byte 51.
TEST(Examples, TextTakesShiftJisSubstrings) {
    kt::ToolRun run = RunExample("text.rbs");
    ExpectLine(run, "sample: 51 bytes");
    ExpectLine(run, "characters: 29");
    ExpectLine(run, "kpl_LenMid(sample, 4, 1)   = 94 4C   (猫)");
    ExpectLine(run, "kpl_LenMidB(sample, 8, 2)  = 4C 82   (a cut through 猫)");
    ExpectLine(run, "kpl_LenMid(sample, 17, 4)  = B6 C0 B6 C5   (ｶﾀｶﾅ, one byte each)");
    ExpectLine(run, "kpl_LenMid(sample, 22, 3)  = ABC");
    ExpectLine(run, "kpl_Mid(sample, 26)        = 95 5C 8E A6 82 E0 81 42   (表示も。)");
    ExpectLine(run, "kpl_MidB(sample, 51)       = 42");
    ExpectLine(run, "kpl_Mid(sample, 30)        = \"\"   (past the last character)");
    ExpectLine(run, "character starts: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33 34 35 36 37 39 40 41 42 44 46 48 50 ");
}

}  // namespace
