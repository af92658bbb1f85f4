#include "tools/kaprel-host/stopping.h"

#include <cstdint>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

// WASI has no signals: there a run ends at its time limit, or when the page
// that runs it ends it.
#ifndef __wasi__
#include <csignal>
#define KAPREL_CTRL_C 1
#endif

namespace lang {

namespace {

bool limited = false, timedOut = false;
uint64_t startMs = 0, limitMs = 0;
double limitSeconds = 0;
unsigned calls = 0;
#ifdef KAPREL_CTRL_C
volatile std::sig_atomic_t interrupted = 0;
void (*previous)(int) = SIG_DFL;
#else
const int interrupted = 0;
#endif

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

#ifdef KAPREL_CTRL_C
extern "C" void OnInterrupt(int) {
    interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}
#endif

}  // namespace

StopWatch::StopWatch(double seconds) {
    timedOut = false;
    calls = 0;
    limited = seconds > 0;
    limitSeconds = seconds;
    limitMs = limited ? static_cast<uint64_t>(seconds * 1000 + 0.5) : 0;
    startMs = NowMs();
#ifdef KAPREL_CTRL_C
    interrupted = 0;
    previous = std::signal(SIGINT, &OnInterrupt);
#endif
}

StopWatch::~StopWatch() {
#ifdef KAPREL_CTRL_C
    std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
#endif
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
