// docs/reference.md: every entry has an example, and every example prints
// what the reference shows, run as a user would run it: alone, as a whole
// program in an empty folder. Numbers are written with the ASCII
// hyphen-minus, so that what is pasted compiles, and every picture it shows
// is there.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/tools/reference_markdown.h"
#include "tests/tools/tool_runner.h"
#include "tools/kaprel-host/files.h"

namespace {

const char kReference[] = KAPREL_SOURCE_DIR "/docs/reference.md";
// Runs of kaprel-host at once: enough to keep Wine's start-up from adding up,
// few enough to share the machine with the other tests.
constexpr size_t kParallelRuns = 6;

std::string Reference() {
    std::string bytes, problem;
    if (!lang::ReadBytes(kReference, bytes, problem)) ADD_FAILURE() << kReference << ": " << problem;
    return bytes;
}

// Where an example runs: a folder of its own, as an empty program in a
// new project would, so that the files one writes are not another's.
std::string FolderOf(const kt::ReferenceExample &e) {
    return kt::MakeFolder(kt::TestOutFolder() + "/reference-line-" + std::to_string(e.line));
}

TEST(Reference, EveryEntryHasAnExample) {
    kt::ReferenceDocument doc = kt::ReadReference(Reference());
    for (const std::string &problem : doc.problems) ADD_FAILURE() << "reference.md " << problem;
    EXPECT_FALSE(doc.entries.empty());
    for (const kt::ReferenceEntry &entry : doc.entries)
        EXPECT_GT(entry.examples, 0) << "reference.md line " << entry.line << ": no example for " << entry.declaration;
}

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the code holds the name as a whole word.
bool Names(const std::string &code, const std::string &name) {
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        bool starts = at == 0 || !IsNamePart(code[at - 1]);
        bool ends = at + name.size() == code.size() || !IsNamePart(code[at + name.size()]);
        if (starts && ends) return true;
    }
    return false;
}

// Whether the example needs a library this build does not make: it stands
// in that library's section, or calls a method or property of its entries
// (as the conventions' examples of movies do).
bool NeedsAnUnbuiltLibrary(const kt::ReferenceDocument &doc, const kt::ReferenceExample &e) {
    if (!e.library.empty() && !kt::IsBuilt(e.library)) return true;
    for (const kt::ReferenceEntry &entry : doc.entries) {
        if (kt::IsBuilt(entry.library)) continue;
        size_t end = 0;
        while (end < entry.declaration.size() && IsNamePart(entry.declaration[end])) ++end;
        if (Names(e.code, entry.declaration.substr(0, end))) return true;
    }
    return false;
}

// Each example is run alone, in a kaprel-host of its own, as it would be
// pasted into an empty program; several run at once. A build without a
// library leaves out the examples that need it.
TEST(Reference, EachExampleAlonePrintsWhatTheReferenceShows) {
    kt::ReferenceDocument doc = kt::ReadReference(Reference());
    std::vector<kt::ReferenceExample> examples;
    for (const kt::ReferenceExample &e : doc.examples)
        if (!NeedsAnUnbuiltLibrary(doc, e)) examples.push_back(e);
    ASSERT_FALSE(examples.empty());
    std::vector<kt::ToolJob> jobs;
    for (const kt::ReferenceExample &e : examples) {
        std::string folder = FolderOf(e);
        std::string program = kt::WriteTestFile("reference-line-" + std::to_string(e.line) + ".rbs", e.code);
        jobs.push_back({{"run", program}, folder});
    }
    std::vector<kt::ToolRun> runs = kt::RunTools(jobs, kParallelRuns);
    for (size_t i = 0; i < runs.size(); ++i) {
        const kt::ReferenceExample &e = examples[i];
        const kt::ToolRun &run = runs[i];
        std::string where = "the example at reference.md line " + std::to_string(e.line);
        EXPECT_FALSE(run.crashed) << where;
        EXPECT_EQ(run.exitCode, 0) << where << ": " << run.err;
        EXPECT_EQ(run.err, "") << where;
        EXPECT_EQ(run.out, e.printed) << where << ":\n" << e.code;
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
