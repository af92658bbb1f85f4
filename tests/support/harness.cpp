/*
 * Loads built libraries for the tests and brackets each HostTest with two looks at the host's
 * state. SetUp resets the host and then keeps a snapshot; TearDown compares against it before it
 * restores the services. Library keeps what it loads in a map that lasts for the whole program, so
 * the tests share the loaded modules.
 */
#include "tests/support/harness.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/support/pictures.h"

namespace kt {

std::string LibraryPath(const std::string &name) {
#ifdef _WIN32
    return rbhost::ProgramFolder() + name + ".dll";
#else
    return rbhost::ProgramFolder() + name + ".so";
#endif
}

std::vector<std::string> BuiltLibraries() {
    std::stringstream in(KAPREL_BUILT_LIBRARIES);
    std::vector<std::string> names;
    std::string name;
    while (std::getline(in, name, ','))
        if (!name.empty()) names.push_back(name);
    return names;
}

bool IsBuilt(const std::string &name) {
    std::vector<std::string> built = BuiltLibraries();
    return std::find(built.begin(), built.end(), name) != built.end();
}

const rbhost::LoadedLibrary &Library(const std::string &name) {
    static std::map<std::string, rbhost::LoadedLibrary> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        rbhost::LoadedLibrary library = rbhost::LoadPlugin(LibraryPath(name));
        if (!library.ok()) ADD_FAILURE() << "cannot load " << LibraryPath(name);
        CountPlatformObjects();  // under Windows its imports are hooked from now on
        // A failed load is stored too: a later call returns the same library that is not ok,
        // without a second attempt or a second failure message.
        it = loaded.emplace(name, library).first;
    }
    return it->second;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

std::string Hex(const std::string &bytes) {
    std::ostringstream out;
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // By way of unsigned char, since a plain char may be signed: byte 0xFF would otherwise be
        // -1 and index before the digits.
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (i) out << ' ';
        out << digits[b >> 4] << digits[b & 15];
    }
    return out.str();
}

void HostTest::SetUp() {
    CountPlatformObjects();
    rbhost::ResetForTest();
    baseline_ = rbhost::TakeSnapshot();
}

void HostTest::ExpectNothingLeft(const char *where) {
    ExpectNothingLeftSince(baseline_, where);
}

void HostTest::TearDown() {
    ExpectNothingLeft();
    rbhost::RestoreAllServices();
}

}  // namespace kt
