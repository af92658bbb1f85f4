#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

namespace fuzz {

void LoadLibraryOnce(const char *name) {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.rfind('/') + 1) + name + ".so";
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(path);
    if (!library.ok()) Fail("cannot load the library", path);
}

void Fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "fuzz invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

void ExpectSame(const rbhost::Snapshot &before, const char *what) {
    rbhost::Snapshot after = rbhost::TakeSnapshot();
    if (!(after == before)) Fail(what, "left behind: " + before.Difference(after));
    if (!rbhost::Misuses().empty()) Fail(what, "host misuse: " + rbhost::Misuses().front());
}

}  // namespace fuzz
