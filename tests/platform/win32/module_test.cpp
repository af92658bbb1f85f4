// Conformance of module loading and debugger output: the same expectations
// against Wine's kernel and the project's own Win32 subset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/win32.h"
#include "platform/win32/test_controls.h"
#include "tests/support/movies.h"

namespace {

// Checks how modules are found, counted and named, how the system directory is reported and,
// natively, how debug output is captured. The fixture loads the QuickTime module for each test and
// holds one reference; its TearDown expects the module to be gone, so a test that loads it again
// must release that reference itself. Paths are compared with letter case ignored, as Windows file
// names are.
bool SameText(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string FileNameOf(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut, so it gives an empty string just as a failure
    // does. Building from the length needs no terminator.
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A reference left from elsewhere would keep the module loaded after the fixture's
        // FreeLibrary and upset the tests that count references.
        ASSERT_EQ(GetModuleHandleA(QT_MODULE_NAME), nullptr);
        module = LoadLibraryA(kt::QuickTimePath().c_str());
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        if (module) FreeLibrary(module);
        EXPECT_EQ(GetModuleHandleA(QT_MODULE_NAME), nullptr);
    }
    HMODULE module = nullptr;
};

TEST_F(ModuleTest, GetModuleHandleFindsALoadedModuleByNameInAnyCaseOrByPath) {
    EXPECT_EQ(GetModuleHandleA("QuickTime.qts"), module);
    EXPECT_EQ(GetModuleHandleA("QUICKTIME.QTS"), module);
    EXPECT_EQ(GetModuleHandleA(FileNameOf(module).c_str()), module);
    // Cleared first, so that an error code left by an earlier call cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("NotLoaded.qts"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Handles without references: one FreeLibrary after them unloads.
TEST_F(ModuleTest, GetModuleHandleAddsNoReference) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetModuleHandleA(QT_MODULE_NAME), module);
    FreeLibrary(module);
    // The fixture's reference is spent; null keeps TearDown from releasing it a second time.
    module = nullptr;
    EXPECT_EQ(GetModuleHandleA(QT_MODULE_NAME), nullptr);
}

TEST_F(ModuleTest, LoadingAModuleAgainGivesItsHandleAndAReference) {
    HMODULE again = LoadLibraryA(FileNameOf(module).c_str());
    EXPECT_EQ(again, module);
    // This ends only the second reference, so the module must still be found through the
    // fixture's.
    FreeLibrary(again);
    EXPECT_EQ(GetModuleHandleA(QT_MODULE_NAME), module);
}

TEST_F(ModuleTest, GetModuleFileNameGivesTheFullPath) {
    std::string path = FileNameOf(module);
    EXPECT_TRUE(SameText(path, kt::QuickTimePath())) << path;
    // A null module stands for the program itself, so both ways of naming it must give the same
    // path.
    EXPECT_EQ(FileNameOf(nullptr), FileNameOf(GetModuleHandleA(nullptr)));
    EXPECT_FALSE(FileNameOf(nullptr).empty());
}

// Cut to the buffer, without a terminator, as Windows XP and Wine do it.
TEST_F(ModuleTest, GetModuleFileNameCutsToASmallBuffer) {
    std::string path = FileNameOf(module);
    const DWORD sizes[] = {5, static_cast<DWORD>(path.size())};  // the second leaves no room for the terminator
    for (DWORD size : sizes) {
        SCOPED_TRACE(size);
        char buffer[MAX_PATH + 1];
        std::memset(buffer, 0xAA, sizeof buffer);
        SetLastError(0);
        EXPECT_EQ(GetModuleFileNameA(module, buffer, size), size);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(std::string(buffer, size), path.substr(0, size));
        // The byte just behind the cut must still be the sentinel, which proves that no terminator
        // was written. The path is shorter than MAX_PATH, so this index is inside the buffer.
        EXPECT_EQ(static_cast<unsigned char>(buffer[size]), 0xAA);
    }
    char untouched = 'u';
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(module, &untouched, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(untouched, 'u');
}

TEST_F(ModuleTest, GetModuleFileNameOfNoModuleFails) {
    int local = 0;
    char buffer[MAX_PATH];
    SetLastError(0);
    // The address of a local variable is no module's base, so the lookup has to fail.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(&local), buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(SystemDirectoryTest, GivesItsLengthOrTheSizeItNeeds) {
    char buffer[MAX_PATH];
    UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, static_cast<UINT>(MAX_PATH));
    EXPECT_EQ(std::strlen(buffer), n);
    std::string directory = buffer;
    std::memset(buffer, 0xAA, sizeof buffer);
    // The two results count differently: success gives the length without the terminator, a buffer
    // too small gives the size with it. A directory of 19 characters returns 20 for a buffer of
    // 19, and 19 once the buffer has 20.
    EXPECT_EQ(GetSystemDirectoryA(buffer, n), n + 1);  // no room for the terminator
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xAA);
    EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), n + 1);
    EXPECT_EQ(GetSystemDirectoryA(buffer, n + 1), n);
    EXPECT_EQ(std::string(buffer), directory);
}

#ifndef _WIN32

TEST(SystemDirectoryTest, TestsCanSetItOrTakeItAway) {
    char buffer[MAX_PATH];
    KaprelSetSystemDirectory("/somewhere/system32");
    EXPECT_EQ(GetSystemDirectoryA(buffer, MAX_PATH), 19u);
    EXPECT_STREQ(buffer, "/somewhere/system32");
    KaprelSetSystemDirectory(nullptr);
    EXPECT_EQ(GetSystemDirectoryA(buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetSystemDirectoryA(nullptr, 0), 0u);
    // The setting outlasts the test, so it is undone here before anything else asks for the
    // directory.
    KaprelResetSystemDirectory();
    EXPECT_GT(GetSystemDirectoryA(buffer, MAX_PATH), 0u);
    EXPECT_NE(std::string(buffer).find("system32"), std::string::npos) << buffer;
}

TEST(DebugOutputTest, EachCallIsOneCapturedText) {
    KaprelClearDebugOutput();
    OutputDebugStringA("one\n");
    OutputDebugStringA("");
    // A null text adds no entry while the empty one does, so four calls leave three texts.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two");
    ASSERT_EQ(KaprelDebugOutputCount(), 3);
    EXPECT_STREQ(KaprelDebugOutput(0), "one\n");
    EXPECT_STREQ(KaprelDebugOutput(1), "");
    EXPECT_STREQ(KaprelDebugOutput(2), "two");
    // An index past the end also gives an empty text, so only the count tells it from a captured
    // empty one.
    EXPECT_STREQ(KaprelDebugOutput(3), "");
    KaprelClearDebugOutput();
    EXPECT_EQ(KaprelDebugOutputCount(), 0);
}

#endif

}  // namespace
