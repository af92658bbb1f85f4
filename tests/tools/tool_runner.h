// Runs the built kaprel-host as a child process (under Wine, the Windows
// build runs the Windows tool) and collects what it printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kt {

struct ToolRun {
    int exitCode = -1;
    bool crashed = false;  // ended by a signal or an exception, not by exit
    std::string out, err;  // line ends as LF
    std::string outBytes, errBytes;  // as the tool wrote them
};

// kaprel-host with these arguments, in the current folder.
ToolRun RunTool(const std::vector<std::string> &args);

// One run of many: its arguments and the folder it runs in ("" for the
// current one).
struct ToolJob {
    std::vector<std::string> args;
    std::string folder;
    // Natively, the most address space the tool may take (0: no limit), so
    // that its memory runs out; on Windows no limit.
    unsigned long long addressSpace = 0;
};

// Each job's run, in the order of the jobs, at most `parallel` at once.
std::vector<ToolRun> RunTools(const std::vector<ToolJob> &jobs, size_t parallel);

// The folder made where it is not yet, and its path.
std::string MakeFolder(const std::string &folder);
// A folder of the build for what the tests write; made on first use.
std::string TestOutFolder();
// Writes a file there and gives its path.
std::string WriteTestFile(const std::string &name, const std::string &bytes);

std::vector<std::string> Lines(const std::string &text);

}  // namespace kt
