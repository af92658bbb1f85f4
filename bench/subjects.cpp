/*
 * Loads the plugin into the host on first need, looks up its routines and builds the objects the
 * benchmarks pass to them. Member, Global and Point go through LoadOnce first, while Picture and
 * Block just ask the host for an object. A failed load or lookup ends the process with status 1,
 * so callers of Member and Global need no null check.
 */
#include "bench/subjects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/rbhost/rbhost.h"

namespace bench {

namespace {

void LoadOnce() {
    static bool loaded = false;
    if (loaded) return;
#ifdef _WIN32
    std::string path = rbhost::ProgramFolder() + "KaprelSurface.dll";
#else
    std::string path = rbhost::ProgramFolder() + "KaprelSurface.so";
#endif
    if (!rbhost::LoadPlugin(path).ok()) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
    loaded = true;
}

void *Found(void *routine, const std::string &declaration) {
    if (!routine) {
        std::fprintf(stderr, "KaprelSurface registers no \"%s\"\n", declaration.c_str());
        std::exit(1);
    }
    return routine;
}

}  // namespace

void *Member(const std::string &declaration) {
    LoadOnce();
    return Found(rbhost::FindMember("Picture", declaration), declaration);
}

void *Global(const std::string &declaration) {
    LoadOnce();
    return Found(rbhost::FindGlobal(declaration), declaration);
}

void *Picture(int32_t side, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (uint32_t &p : pixels) {
        // The step wraps modulo 2^32, so one seed repeats one picture; the shift leaves the top
        // byte zero.
        seed = seed * 1664525u + 1013904223u;
        p = seed >> 8;
    }
    return rbhost::NewPicture(side, side, pixels);
}

void *Block(int32_t side) {
    std::string bytes(static_cast<size_t>(side) * static_cast<size_t>(side), '\0');
    // The sum is cut to one byte: i = 7 gives 917 + 1 = 918, stored as 150.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + i / 7);
    return rbhost::NewMemoryBlock(bytes);
}

void *Point(double h, double v) {
    LoadOnce();
    void *point = rbhost::NewInstance("DblPoint");
    double hv[2] = {h, v};
    // h fills the first eight bytes of the instance data and v the next eight.
    std::memcpy(rbhost::InstanceData(point), hv, sizeof hv);
    return point;
}

void Release(void *object) { rbhost::Release(object); }

}  // namespace bench
