/*
 * Loads one library per process and turns each broken invariant into a message and an abort, which
 * stops the run at the offending input.
 */
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

void LoadLibraryOnce(const char *name) {
    // One flag for every name: a later call with another name loads nothing.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
#ifdef _WIN32
    std::string path = rbhost::ProgramFolder() + name + ".dll";
#else
    std::string path = rbhost::ProgramFolder() + name + ".so";
#endif
    rbhost::LoadedLibrary library = rbhost::LoadPlugin(path);
    if (!library.ok()) Fail("cannot load the library", path);
}

void Fail(const char *what, const std::string &detail) {
    std::fprintf(stderr, "fuzz invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

void ExpectSame(const rbhost::Snapshot &before, const char *what) {
    rbhost::Snapshot after = rbhost::TakeSnapshot();
    // Fail never returns, so a leak hides any misuse.
    if (!(after == before)) Fail(what, "left behind: " + before.Difference(after));
    if (!rbhost::Misuses().empty()) Fail(what, "host misuse: " + rbhost::Misuses().front());
}

}  // namespace fuzz
