// Stopping a run from outside: Ctrl-C, and a time limit. The interpreter
// asks between statements, so that a stop leaves the output as a run-time
// error does: everything printed so far, flushed, and where it stopped.
#pragma once

#include <string>

namespace lang {

// While it lives, Ctrl-C (SIGINT; on Windows the console's Ctrl-C, which
// the C runtime gives as SIGINT) asks the run to stop, as does the end of
// `seconds` from now when it is more than 0. A second Ctrl-C ends the
// process at once, as it would without the watch.
class StopWatch {
public:
    explicit StopWatch(double seconds);
    ~StopWatch();
    StopWatch(const StopWatch &) = delete;
    StopWatch &operator=(const StopWatch &) = delete;
};

// Whether the run is to stop now. Cheap enough for every statement: the
// clock is read on every 16th call.
bool StopAsked();

// Why, in the words of the message: "Ctrl-C stopped the program" or "the
// time limit of 2 seconds ran out".
std::string StopReason();

}  // namespace lang
