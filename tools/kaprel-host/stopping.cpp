#include "tools/kaprel-host/stopping.h"

#include <csignal>
#include <cstdint>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace lang {

namespace {

volatile std::sig_atomic_t interrupted = 0;
bool limited = false, timedOut = false;
uint64_t startMs = 0, limitMs = 0;
double limitSeconds = 0;
unsigned calls = 0;
void (*previous)(int) = SIG_DFL;

// Milliseconds of a clock that only goes forward, from some start.
uint64_t NowMs() {
#ifdef _WIN32
    return GetTickCount();  // wraps after 49 days; only differences count
#else
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
#endif
}

uint64_t ElapsedMs() {
#ifdef _WIN32
    return static_cast<DWORD>(static_cast<DWORD>(NowMs()) - static_cast<DWORD>(startMs));
#else
    return NowMs() - startMs;
#endif
}

extern "C" void OnInterrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

StopWatch::StopWatch(double seconds) {
    interrupted = 0;
    timedOut = false;
    calls = 0;
    limited = seconds > 0;
    limitSeconds = seconds;
    limitMs = limited ? static_cast<uint64_t>(seconds * 1000 + 0.5) : 0;
    startMs = NowMs();
    previous = std::signal(SIGINT, &OnInterrupt);
}

StopWatch::~StopWatch() {
    std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
    limited = false;
}

bool StopAsked() {
    if (interrupted) return true;
    if (limited && !timedOut && ++calls % 16 == 0) timedOut = ElapsedMs() >= limitMs;
    return timedOut;
}

std::string StopReason() {
    if (interrupted) return "Ctrl-C stopped the program";
    std::ostringstream seconds;
    seconds << limitSeconds;
    return "the time limit of " + seconds.str() + (limitSeconds == 1 ? " second" : " seconds") + " ran out";
}

}  // namespace lang
