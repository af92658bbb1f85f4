// kaprel-host run: reads a program, loads the libraries, resolves the
// program against what they registered and runs it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace lang {

// Exit codes of run.
enum RunStatus {
    kRan = 0,            // the program ran to its end
    kStopped = 1,        // it stopped with a run-time error (a missing file, Nil, ...)
    kCannotStart = 2,    // no program file, a library that cannot be loaded, bad usage
    kMistake = 3,        // a syntax error, an unknown name or method, wrong types
    kHostTrouble = 4,    // the host saw a misuse, or objects were left behind
    kInterrupted = 5,    // stopped by Ctrl-C or the time limit
};

struct RunOptions {
    std::string program;
    std::vector<std::string> libraries;  // paths or names; empty: those beside the tool
    std::vector<std::string> arguments;  // the program's own
    double timeLimit = 0;                // seconds the program may run; 0: no limit
};

int RunProgram(const RunOptions &options, std::ostream &out, std::ostream &err);

}  // namespace lang
