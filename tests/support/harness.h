// Drives a built library the way the host does: load it, call REALPluginMain
// with the stand-in's resolver, find routines by their declarations and call
// them with the declared types (tests/support/argument_slots.h). Every test
// checks that nothing was left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rbhost/rbhost.h"
#include "tests/support/argument_slots.h"
#include "tests/support/snapshots.h"

namespace kt {

// The built library of that name, beside the test program.
std::string LibraryPath(const std::string &name);

// The libraries this build makes, and whether it makes one (there is no
// KaprelMovie for 64-bit Windows).
std::vector<std::string> BuiltLibraries();
bool IsBuilt(const std::string &name);

// Loads the library once for the whole program and keeps it loaded.
const rbhost::LoadedLibrary &Library(const std::string &name);

template <typename R, typename... A>
R CallRoutine(void *routine, const std::string &what, A... args) {
    if (!routine) {
        ADD_FAILURE() << "no routine registered for " << what;
        return R();
    }
    return CallInSlots<R, A...>(routine, args...);
}

// A global method, by its declaration letter for letter.
template <typename R, typename... A>
R CallGlobal(const std::string &declaration, A... args) {
    return CallRoutine<R, A...>(rbhost::FindGlobal(declaration), declaration, args...);
}

// A method of a class or extension: the object first, then the arguments.
template <typename R, typename... A>
R CallMember(const std::string &className, const std::string &declaration, void *object, A... args) {
    return CallRoutine<R, void *, A...>(rbhost::FindMember(className, declaration),
                                        className + "." + declaration, object, args...);
}

// A host object that the test owns and releases at the end of its scope.
class Owned {
public:
    Owned() = default;
    explicit Owned(const void *object) : object_(object) {}
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    Owned(Owned &&other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~Owned() { rbhost::Release(object_); }
    template <typename T>
    T as() const { return reinterpret_cast<T>(const_cast<void *>(object_)); }
    const void *get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    const void *object_ = nullptr;
};

// Bytes of a String as text, for readable expectations.
std::string Bytes(std::initializer_list<int> values);
std::string Hex(const std::string &bytes);

// Resets the stand-in before each test and checks after it that only what
// the test itself still holds survives, and that the host saw no misuse.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Checks now that nothing is left beyond the baseline.
    void ExpectNothingLeft(const char *where = "");

private:
    rbhost::Snapshot baseline_;
};

}  // namespace kt
