// docs/reference.md: every entry has an example, and every example prints
// what the reference shows, run as a user would run it, one kaprel-host run
// per library over all of its examples. Numbers are written with the ASCII
// hyphen-minus, so that what is pasted compiles, and every picture it shows
// is there.
#include <gtest/gtest.h>

#include <map>

#include "tests/tools/reference_markdown.h"
#include "tests/tools/tool_runner.h"
#include "tools/kaprel-host/files.h"

#ifdef _WIN32
#include <direct.h>
#define chdir _chdir
#else
#include <unistd.h>
#endif

namespace {

const char kReference[] = KAPREL_SOURCE_DIR "/docs/reference.md";

std::string Reference() {
    std::string bytes, problem;
    if (!lang::ReadBytes(kReference, bytes, problem)) ADD_FAILURE() << kReference << ": " << problem;
    return bytes;
}

std::string Marker(const kt::ReferenceExample &e) { return "<<< reference.md line " + std::to_string(e.line) + " >>>"; }

// One program of all of a library's examples, each in a block of its own
// so that it sees nothing of the others' variables, and what each printed.
std::string Program(const std::vector<const kt::ReferenceExample *> &examples) {
    std::string program;
    for (const kt::ReferenceExample *e : examples)
        program += "Print \"" + Marker(*e) + "\"\nIf True Then\n" + e->setup + e->code + "End If\n";
    return program;
}

std::map<int, std::string> PrintedByExample(const std::string &out) {
    std::map<int, std::string> printed;
    int current = 0;
    for (const std::string &line : kt::Lines(out)) {
        int at = 0;
        if (std::sscanf(line.c_str(), "<<< reference.md line %d >>>", &at) == 1) {
            current = at;
            printed[current];
        } else {
            printed[current] += line + "\n";
        }
    }
    return printed;
}

TEST(Reference, EveryEntryHasAnExample) {
    kt::ReferenceDocument doc = kt::ReadReference(Reference());
    for (const std::string &problem : doc.problems) ADD_FAILURE() << "reference.md " << problem;
    EXPECT_FALSE(doc.entries.empty());
    for (const kt::ReferenceEntry &entry : doc.entries)
        EXPECT_GT(entry.examples, 0) << "reference.md line " << entry.line << ": no example for " << entry.declaration;
    for (const kt::ReferenceExample &e : doc.examples)
        EXPECT_NE(e.library, "") << "reference.md line " << e.line << ": an example outside a library's section";
}

TEST(Reference, ExamplesPrintWhatTheReferenceShows) {
    kt::ReferenceDocument doc = kt::ReadReference(Reference());
    std::map<std::string, std::vector<const kt::ReferenceExample *>> byLibrary;
    for (const kt::ReferenceExample &e : doc.examples) byLibrary[e.library].push_back(&e);
    ASSERT_FALSE(byLibrary.empty());

    // The examples write their files into the current folder.
    std::string folder = kt::TestOutFolder();
    for (const auto &[library, examples] : byLibrary) {
        std::string program = kt::WriteTestFile("reference-" + library + ".rbs", Program(examples));
        ASSERT_EQ(chdir(folder.c_str()), 0);
        kt::ToolRun run = kt::RunTool({"run", program});
        ASSERT_EQ(chdir(KAPREL_SOURCE_DIR), 0);
        EXPECT_FALSE(run.crashed) << library;
        EXPECT_EQ(run.exitCode, 0) << library << ": " << run.err;
        EXPECT_EQ(run.err, "") << library;
        std::map<int, std::string> printed = PrintedByExample(run.out);
        for (const kt::ReferenceExample *e : examples)
            EXPECT_EQ(printed[e->line], e->printed) << library << ", the example at reference.md line " << e->line
                                                    << ":\n" << e->code;
    }
}

TEST(Reference, NumbersUseTheHyphenMinus) {
    const std::string minus = "\xE2\x88\x92";  // U+2212
    int line = 1;
    for (const std::string &text : kt::Lines(Reference())) {
        EXPECT_EQ(text.find(minus), std::string::npos) << "reference.md line " << line << ": a Unicode minus in\n"
                                                       << text;
        ++line;
    }
}

TEST(Reference, PicturesAreThere) {
    const std::string link = "](images/";
    int line = 1;
    for (const std::string &text : kt::Lines(Reference())) {
        for (size_t at = text.find(link); at != std::string::npos; at = text.find(link, at + 1)) {
            size_t end = text.find(')', at);
            std::string path = std::string(KAPREL_SOURCE_DIR) + "/docs/" + text.substr(at + 2, end - at - 2);
            std::string bytes, problem;
            EXPECT_TRUE(lang::ReadBytes(path, bytes, problem)) << "reference.md line " << line << ": " << problem;
        }
        ++line;
    }
}

}  // namespace
