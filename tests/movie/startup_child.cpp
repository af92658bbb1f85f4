// Runs one start-up scenario, for a parent that reads its debugger output
// through the debugging API.
#include "tests/movie/startup_scenarios.h"

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    return startup::Run(argv[1], argc > 2 ? argv[2] : "") ? 0 : 1;
}
