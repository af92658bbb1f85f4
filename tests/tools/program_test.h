// Runs a program of kaprel-host's language in the test's own process,
// against what is registered now, and tells what it printed or where it
// stopped.
#pragma once

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tools/kaprel-host/source.h"

namespace kt {

struct Outcome {
    std::string printed;
    bool failed = false;
    lang::Stage stage = lang::Stage::Run;
    int line = 0, column = 0;
    std::string message;
};

class ProgramTest : public HostTest {
protected:
    Outcome Run(const std::string &source, const std::vector<std::string> &arguments = {});
};

}  // namespace kt
