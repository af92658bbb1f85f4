// What the running tool itself holds, so that a program can watch its own
// memory over a long run.
#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include "tools/kaprel-host/builtins.h"

namespace lang {

namespace {

// The most memory the process has had in use at once, in bytes, or -1 when
// the system does not say.
long long PeakBytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long long>(counters.PeakWorkingSetSize);
#elif defined(__wasi__)
    // A module's memory only grows: its size is its peak.
    return static_cast<long long>(__builtin_wasm_memory_size(0)) * 65536;
#else
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    long long kilobytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1) break;
    std::fclose(f);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
#endif
}

// PeakMemoryKB As Integer: the most memory the tool has had in use so far
// (its peak working set), in kilobytes.
Value PeakMemoryKB(Invocation &call) {
    long long bytes = PeakBytes();
    if (bytes < 0) return call.Fail("this system does not tell the memory kaprel-host uses");
    long long kilobytes = bytes / 1024;
    return Value::Integer(kilobytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(kilobytes));
}

const BuiltinMethod kMethods[] = {
    {nullptr, "PeakMemoryKB As Integer", &PeakMemoryKB},
};

}  // namespace

BuiltinSet ProcessBuiltins() { return MakeBuiltinSet(kMethods); }

}  // namespace lang
