// Each DLL, and the playground's tool, says what it is when Windows shows
// its properties.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

// Looks a string up under one fixed language and code page block. A missing name, or a resource
// filed under another block, gives an empty string, which then fails the caller's comparison.
std::string Query(const std::vector<char> &info, const char *name) {
    char *value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) || !value) return {};
    // The length may include the closing null, which is dropped: "abc" reported as 4 gives 3
    // characters. Testing length first keeps a length of 0 from reading value[-1].
    return std::string(value, length && value[length - 1] == 0 ? length - 1 : length);
}

// The name serves both as the key for IsBuilt and as the expected InternalName; the description is
// held without its build suffix.
struct Expected {
    const char *name;
    const char *file;
    DWORD type;
    const char *description;
};

const Expected kFiles[] = {
    {"KaprelText", "KaprelText.dll", VFT_DLL, "Shift-JIS-aware and byte-wise substring functions for REALbasic"},
    {"KaprelSurface", "KaprelSurface.dll", VFT_DLL, "Picture operations and the DblPoint class for REALbasic"},
    {"KaprelMovie", "KaprelMovie.dll", VFT_DLL,
     "QuickTime movie, track, media and controller operations for REALbasic"},
    {"kaprel-host", "kaprel-host.exe", VFT_APP,
     "The stand-in REALbasic host of the Kaprel plug-ins, as a command-line tool"},
};

// Which of the two builds a file is, after its description.
#ifdef _WIN64
const char kBuild[] = " (64-bit)";
#else
const char kBuild[] = " (32-bit)";
#endif

TEST(VersionResource, EachFileCarriesItsVersionNameAndCopyright) {
    for (const Expected &e : kFiles) {
        SCOPED_TRACE(e.file);
        // Only DLLs can be skipped; the tool is checked in every build.
        if (e.type == VFT_DLL && !kt::IsBuilt(e.name)) continue;  // no 64-bit KaprelMovie
        std::string path = rbhost::ProgramFolder() + e.file;
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        // A failed ASSERT ends the whole test, so the files after this one are not checked in that
        // run.
        ASSERT_GT(size, 0u) << "no version resource in " << path;
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

        // VerQueryValueA hands back a pointer into info, so fixed must not be used after that
        // buffer is gone.
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
        // Each DWORD holds two 16-bit parts, the higher one first: version 1.2.3 gives 0x00010002
        // here and 0x00030000 below.
        EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(KAPREL_VERSION_MAJOR << 16 | KAPREL_VERSION_MINOR));
        EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(KAPREL_VERSION_PATCH << 16));
        EXPECT_EQ(fixed->dwFileType, e.type);

        EXPECT_EQ(Query(info, "FileVersion"), KAPREL_VERSION);
        EXPECT_EQ(Query(info, "ProductVersion"), KAPREL_VERSION);
        EXPECT_EQ(Query(info, "ProductName"), "Kaprel plug-ins for REALbasic");
        EXPECT_EQ(Query(info, "InternalName"), e.name);
        EXPECT_EQ(Query(info, "OriginalFilename"), e.file);
        EXPECT_EQ(Query(info, "FileDescription"), std::string(e.description) + kBuild);
        EXPECT_EQ(Query(info, "LegalCopyright"), "Copyright (c) 2026 The Kaprel developers");
    }
}

}  // namespace
