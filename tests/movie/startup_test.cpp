// KaprelMovie's debugger lines at loading and unloading, letter for letter.
// On Windows they are read as a debugger receives them: the scenario runs in
// a child process started under the debugging API. Elsewhere they come from
// the Win32 subset's capture. Either way only the lines between the
// scenario's markers count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"
#include "tests/movie/startup_scenarios.h"
#include "tests/support/movies.h"

namespace {

using Lines = std::vector<std::string>;

const char *const kConstructing = "[Vell's Plugin Starter] constructing globalsInitTracerObj\n";
const char *const kSupportCalled = "[Vell's Plugin Starter] InitVellsPluginSupport called\n";
const char *const kGlobalsMissing = "[Vell's Plugin Starter] Error: Globals did not get instantiated as expected.\n";
const char *const kPluginInit = "PluginInit called\n";
const char *const kDestructing = "[Vell's Plugin Starter] destructing globalsInitTracerObj\n";
const char *const kPluginExit = "PluginExit called\n";

#ifdef _WIN32

std::string ChildPath() {
    std::string library = kt::LibraryPath("KaprelMovie");
    return library.substr(0, library.find_last_of('\\') + 1) + "movie_startup_child.exe";
}

// Every debug string of a child process, in order, and its exit code.
Lines DebugStringsOf(const std::string &commandLine, DWORD &exitCode) {
    Lines lines;
    exitCode = 0xFFFFFFFF;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string command = commandLine;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << commandLine << " (error " << GetLastError() << ")";
        return lines;
    }
    for (;;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, 60000)) {
            ADD_FAILURE() << "no debug event for a minute from " << commandLine;
            TerminateProcess(process.hProcess, 3);
            break;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case OUTPUT_DEBUG_STRING_EVENT: {
                const OUTPUT_DEBUG_STRING_INFO &info = event.u.DebugString;
                std::string text(info.nDebugStringLength, '\0');
                SIZE_T read = 0;
                ReadProcessMemory(process.hProcess, info.lpDebugStringData, &text[0], text.size(), &read);
                text.resize(read);
                if (!text.empty() && text.back() == '\0') text.pop_back();
                if (info.fUnicode) ADD_FAILURE() << "a Unicode debug string";
                lines.push_back(text);
                break;
            }
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
                break;
            case EXCEPTION_DEBUG_EVENT:
                if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                    status = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                exitCode = event.u.ExitProcess.dwExitCode;
                break;
        }
        bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (exited) break;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return lines;
}

Lines Everything(const std::string &scenario, const std::string &argument = "") {
    DWORD exitCode = 0;
    Lines lines = DebugStringsOf("\"" + ChildPath() + "\" " + scenario + " \"" + argument + "\"", exitCode);
    EXPECT_EQ(exitCode, 0u) << scenario;
    return lines;
}

#else

Lines Everything(const std::string &scenario, const std::string &argument = "") {
    KaprelClearDebugOutput();
    EXPECT_TRUE(startup::Run(scenario, argument)) << scenario;
    Lines lines;
    for (int i = 0; i < KaprelDebugOutputCount(); ++i) lines.push_back(KaprelDebugOutput(i));
    return lines;
}

#endif

// The lines between the scenario's markers.
Lines ScenarioLines(const std::string &scenario, const std::string &argument = "") {
    Lines all = Everything(scenario, argument), inside;
    bool in = false;
    for (const std::string &line : all) {
        if (line == startup::kEnd) return inside;
        if (in) inside.push_back(line);
        if (line == startup::kBegin) in = true;
    }
    ADD_FAILURE() << "the scenario's markers are missing";
    return inside;
}

std::string Text(const Lines &lines) {
    std::string text;
    for (const std::string &line : lines) text += "<" + line + ">";
    return text;
}

TEST(StartupTest, LoadingAndUnloadingTheLibraryWritesExactlyItsFiveLines) {
    Lines expected = {kConstructing, kSupportCalled, kPluginInit, kDestructing, kPluginExit};
    EXPECT_EQ(Text(ScenarioLines("load", kt::LibraryPath("KaprelMovie"))), Text(expected));
}

TEST(StartupTest, ASecondInitVellsPluginSupportWritesNothing) {
    EXPECT_EQ(Text(ScenarioLines("second-call")), "");
}

#ifdef _WIN32
// The white-box child starts and ends as the library does, around the
// scenario.
TEST(StartupTest, TheWhiteBoxChildStartsAndEndsAsTheLibraryDoes) {
    Lines expected = {kConstructing, kSupportCalled, kPluginInit, startup::kBegin, startup::kEnd,
                      kDestructing, kPluginExit};
    EXPECT_EQ(Text(Everything("second-call")), Text(expected));
}
#endif

// Only the library's own static state is built: the tracer's construction
// runs once more, nothing else.
TEST(StartupTest, GlobalsFoundUnconstructedAreReportedThenConstructed) {
    Lines expected = {kSupportCalled, kGlobalsMissing, kConstructing, kPluginInit, "marker 3C6F6B3E\n"};
    EXPECT_EQ(Text(ScenarioLines("unconstructed")), Text(expected));
}

// Unloading releases nothing, so a QuickTime.qts the library loaded itself
// stays with its one reference; loading the library again binds that module
// and adds none. A QuickTime.qts the host holds keeps the host's alone. With
// none to be found, only arguments that pass are told QuickTime is missing.
TEST(StartupTest, ReloadingBindsAgainAndAddsNoReferenceToQuickTime) {
    enum Where { kSystemDirectory, kHeldByTheHost, kNowhere };
    struct Row {
        const char *what;
        Where where;
        const char *scrap, *save, *loaded, *references;
    } rows[] = {
        {"loaded by the library from the system directory", kSystemDirectory, "PutMovieOnScrap -50\n",
         "kpl_SaveAsMovie -50\n", "QuickTime.qts loaded 1\n", "QuickTime.qts references 1\n"},
        {"held by the host", kHeldByTheHost, "PutMovieOnScrap -50\n", "kpl_SaveAsMovie -50\n",
         "QuickTime.qts loaded 1\n", "QuickTime.qts references 1\n"},
        {"found nowhere", kNowhere, "PutMovieOnScrap -2095\n", "kpl_SaveAsMovie -50\n", "QuickTime.qts loaded 0\n",
         "QuickTime.qts references 0\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const Lines cycle = {kConstructing, kSupportCalled, kPluginInit, row.scrap,
                             row.save,      kDestructing,   kPluginExit, row.loaded};
        Lines expected = cycle;
        expected.insert(expected.end(), cycle.begin(), cycle.end());
        expected.push_back(row.references);
        std::unique_ptr<kt::QuickTimeInSystemDirectory> system;
        if (row.where == kSystemDirectory) system = std::make_unique<kt::QuickTimeInSystemDirectory>();
        const char *scenario = row.where == kHeldByTheHost ? "reload-held" : "reload";
        EXPECT_EQ(Text(ScenarioLines(scenario, kt::LibraryPath("KaprelMovie"))), Text(expected));
        system.reset();
        EXPECT_EQ(GetModuleHandleA(QT_MODULE_NAME), nullptr);
    }
}

TEST(StartupTest, DebugPrintCutsALongTextAt255Characters) {
    EXPECT_EQ(Text(ScenarioLines("long")), Text({std::string(255, 'x')}));
}

}  // namespace
