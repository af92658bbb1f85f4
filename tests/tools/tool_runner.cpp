/*
 * Runs jobs as child processes whose standard output and error go to files, read back once the
 * process has ended. Start and Wait have a Windows and a POSIX form with the same contract, so
 * RunTools drives both alike: Start gives a Child, Wait ends it and gives its exit state, and only
 * then are its files read and removed. As no pipe has to be drained, a later run can go on writing
 * while an earlier one is waited for. A process that could not be created leaves the exit code at
 * -1.
 */
#include "tests/tools/tool_runner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/harness.h"
#include "tools/kaprel-host/files.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kt {

namespace {

std::string ToolPath() {
    // The tool is built beside the libraries and the tests.
    std::string library = LibraryPath("kaprel-host");
#ifdef _WIN32
    return library.substr(0, library.size() - 4) + ".exe";
#else
    return library.substr(0, library.size() - 3);
#endif
}

// A file that cannot be opened reads as empty, the same as an empty one.
std::string ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with its CR LF line ends as LF.
std::string AsText(const std::string &bytes) {
    // Only a CR right before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR or one at
    // the very end stays.
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

// Never reset, so that with the process id it gives each run of this process its own file names,
// across calls of RunTools too.
int counter = 0;

#ifdef _WIN32

std::string Quote(const std::string &arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

HANDLE Inheritable(const std::string &path) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A started run: its process and the files it writes to.
struct Child {
    HANDLE process = nullptr;
    std::string outPath, errPath;
};

Child Start(const ToolJob &job, const std::string &base) {
    Child child{nullptr, base + ".out", base + ".err"};
    std::string command = Quote(ToolPath());
    for (const std::string &a : job.args) command += " " + Quote(a);
    HANDLE out = Inheritable(child.outPath), err = Inheritable(child.errPath);
    // In UTF-16, as a user's shell starts it: the arguments may name files
    // in any language.
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    std::wstring line = lang::Utf16(command), folder = lang::Utf16(job.folder);
    // The command line is passed as a writable buffer, as CreateProcessW may change it, and
    // handles must be inherited (TRUE) for the child to write to its two files.
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, job.folder.empty() ? nullptr : folder.c_str(),
                       &si, &pi)) {
        CloseHandle(pi.hThread);
        child.process = pi.hProcess;
    }
    // The child holds its own copies; these would otherwise be inherited by the next child as well
    // and keep the files from being removed.
    CloseHandle(out);
    CloseHandle(err);
    return child;
}

ToolRun Wait(const Child &child) {
    ToolRun run;
    if (child.process) {
        WaitForSingleObject(child.process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(child.process, &code);
        run.exitCode = static_cast<int>(code);
        // An access violation, 0xC0000005, counts as crashed and gives the exit code -1073741819.
        run.crashed = code >= 0xC0000000u;  // an exception code, not an exit status
        CloseHandle(child.process);
    }
    return run;
}

#else

struct Child {
    pid_t pid = -1;
    std::string outPath, errPath;
};

Child Start(const ToolJob &job, const std::string &base) {
    Child child{-1, base + ".out", base + ".err"};
    std::string tool = ToolPath();
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(tool.c_str()));
    for (const std::string &a : job.args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    child.pid = fork();
    if (child.pid == 0) {
        // Opened before the chdir below, so that a relative path still means the parent's folder.
        int out = open(child.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(child.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        if (!job.folder.empty() && chdir(job.folder.c_str()) != 0) _exit(126);
        if (job.addressSpace) {
            // Set in the child only, and kept across execv, so it binds the tool and not the
            // tests.
            struct rlimit limit = {job.addressSpace, job.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails; the parent then sees 127 as an ordinary exit, or 126 when
        // the folder or limit could not be set.
        _exit(127);
    }
    return child;
}

ToolRun Wait(const Child &child) {
    ToolRun run;
    int status = 0;
    // Without the check a failed fork's -1 would make waitpid take any child, and so another job's
    // result. After a signal exitCode stays -1.
    if (child.pid > 0 && waitpid(child.pid, &status, 0) == child.pid) {
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.crashed = WIFSIGNALED(status);
    }
    return run;
}

#endif

}  // namespace

std::string MakeFolder(const std::string &folder) {
#ifdef _WIN32
    // The result is ignored, as the folder may exist already; only the last level of the path is
    // made.
    _wmkdir(lang::Utf16(folder).c_str());
#else
    mkdir(folder.c_str(), 0755);
#endif
    return folder;
}

std::string TestOutFolder() { return MakeFolder(KAPREL_TEST_OUT); }

std::string WriteTestFile(const std::string &name, const std::string &bytes) {
    std::string path = TestOutFolder() + "/" + name;
    std::FILE *f = lang::OpenFile(path, "wb");  // the name may be in any language
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

std::vector<ToolRun> RunTools(const std::vector<ToolJob> &jobs, size_t parallel) {
#ifdef _WIN32
    unsigned long process = GetCurrentProcessId();
#else
    unsigned long process = static_cast<unsigned long>(getpid());
#endif
    std::vector<ToolRun> runs(jobs.size());
    std::vector<Child> started(jobs.size());
    // The oldest run is waited for before the next starts, so that at most
    // `parallel` run at once.
    size_t next = 0, done = 0;
    while (done < jobs.size()) {
        // With parallel 2 and three jobs, 0 and 1 start, and 2 starts once 0 has been waited for,
        // even if 1 ended sooner. A parallel of 0 counts as 1, as otherwise no job would start.
        while (next < jobs.size() && next - done < std::max<size_t>(parallel, 1)) {
            std::string base = TestOutFolder() + "/run" + std::to_string(process) + "-" + std::to_string(++counter);
            started[next] = Start(jobs[next], base);
            ++next;
        }
        const Child &child = started[done];
        ToolRun &run = runs[done];
        run = Wait(child);
        run.outBytes = ReadAll(child.outPath);
        run.errBytes = ReadAll(child.errPath);
        run.out = AsText(run.outBytes);
        run.err = AsText(run.errBytes);
        std::remove(child.outPath.c_str());
        std::remove(child.errPath.c_str());
        ++done;
    }
    return runs;
}

ToolRun RunTool(const std::vector<std::string> &args) { return RunTools({{args, ""}}, 1).front(); }

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\nb\n" gives two lines, and "" gives none.
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace kt
