// The user reference lists, for each built library, exactly what the library
// registers: every declaration and property, and nothing that is no longer
// there. The registered side is read with the same code as
// `kaprel-host inspect --markdown`.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tools/kaprel-host/inspect.h"

namespace {

// Section heading ("Class `DblPoint`", "Global methods", ...) to its entries,
// each "`declaration`" or "`Name As Type`" with " (read-only)" where there is
// no setter.
using Sections = std::map<std::string, std::vector<std::string>>;

struct Entry {
    std::string library, section, text;
    bool described = false;  // some prose follows it before the next heading
};

bool StartsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    return s;
}

// Reads a Markdown outline: "## " names a library, "### " a section within it
// and every line starting with entryPrefix an entry of that section. Fenced
// code and HTML comments are not part of the outline.
std::vector<Entry> ReadOutline(std::istream &in, const std::string &entryPrefix) {
    std::vector<Entry> entries;
    std::string line, library, section;
    bool fenced = false, comment = false;
    while (std::getline(in, line)) {
        line = TrimRight(line);
        if (comment) {
            comment = line.find("-->") == std::string::npos;
            continue;
        }
        if (StartsWith(line, "```")) {
            fenced = !fenced;
            continue;
        }
        if (fenced) continue;
        if (StartsWith(line, "<!--")) {
            comment = line.find("-->") == std::string::npos;
            continue;
        }
        if (StartsWith(line, "## ")) {
            library = line.substr(3);
            section.clear();
        } else if (StartsWith(line, "### ")) {
            section = line.substr(4);
        } else if (StartsWith(line, entryPrefix)) {
            entries.push_back({library, section, line.substr(entryPrefix.size())});
        } else if (StartsWith(line, "#")) {
            section = line;  // any other heading ends the entries above it
        } else if (!line.empty() && !entries.empty()) {
            entries.back().described = true;
        }
    }
    return entries;
}

Sections SectionsOf(const std::vector<Entry> &entries, const std::string &library) {
    Sections sections;
    for (const Entry &e : entries)
        if (e.library == library) sections[e.section].push_back(e.text);
    for (auto &s : sections) std::sort(s.second.begin(), s.second.end());
    return sections;
}

std::vector<Entry> Reference() {
    std::ifstream in(KAPREL_REFERENCE);
    EXPECT_TRUE(in.good()) << "cannot read " << KAPREL_REFERENCE;
    return ReadOutline(in, "#### ");
}

// What a library registers, as inspect prints it.
std::vector<Entry> Registered(const std::string &library) {
    const rbhost::LoadedLibrary &loaded = kt::Library(library);
    std::stringstream markdown;
    if (loaded.ok()) PrintInterfaceMarkdown(markdown, loaded.name);
    return ReadOutline(markdown, "- ");
}

// The entries of `from` that `minus` lacks, counted with repetition.
std::vector<std::string> Without(const std::vector<std::string> &from, const std::vector<std::string> &minus) {
    std::vector<std::string> rest;
    std::set_difference(from.begin(), from.end(), minus.begin(), minus.end(), std::back_inserter(rest));
    return rest;
}

class ReferenceTest : public kt::HostTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Loading is the registration tests' concern; it happens before the
    // baseline, so that only the reading is checked for leftovers.
    void SetUp() override {
        kt::Library(GetParam());
        kt::HostTest::SetUp();
    }
};

TEST_P(ReferenceTest, ListsExactlyWhatTheLibraryRegisters) {
    const std::string &library = GetParam();
    Sections registered = SectionsOf(Registered(library), library);
    Sections documented = SectionsOf(Reference(), library);

    std::vector<std::string> none;
    for (const auto &s : registered) {
        const std::vector<std::string> &listed = documented.count(s.first) ? documented[s.first] : none;
        for (const std::string &missing : Without(s.second, listed))
            ADD_FAILURE() << "docs/reference.md lacks, under \"## " << library << "\" / \"### " << s.first
                          << "\", the entry \"#### " << missing << "\"";
    }
    for (const auto &s : documented) {
        const std::vector<std::string> &actual = registered.count(s.first) ? registered[s.first] : none;
        for (const std::string &stale : Without(s.second, actual))
            ADD_FAILURE() << "docs/reference.md lists under \"## " << library << "\" / \"### " << s.first
                          << "\" the entry \"#### " << stale << "\", which " << library << " does not register";
    }
}

INSTANTIATE_TEST_SUITE_P(EachBuiltLibrary, ReferenceTest, ::testing::ValuesIn(kt::BuiltLibraries()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

// Every library has its part, and every entry says something about itself.
TEST(Reference, EveryLibraryHasItsPartAndEveryEntryADescription) {
    std::vector<Entry> entries = Reference();
    for (const char *library : {"KaprelText", "KaprelSurface", "KaprelMovie"})
        EXPECT_FALSE(SectionsOf(entries, library).empty()) << "no entries under \"## " << library << "\"";
    for (const Entry &e : entries)
        EXPECT_TRUE(e.described) << "\"#### " << e.text << "\" under \"## " << e.library << "\" has no description";
}

}  // namespace
