// Each DLL says what it is when Windows shows its properties.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::string Query(const std::vector<char> &info, const char *name) {
    char *value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) || !value) return {};
    return std::string(value, length && value[length - 1] == 0 ? length - 1 : length);
}

struct Expected {
    const char *library;
    const char *description;
};

const Expected kLibraries[] = {
    {"KaprelText", "Shift-JIS-aware and byte-wise substring functions for REALbasic"},
    {"KaprelSurface", "Picture operations and the DblPoint class for REALbasic"},
    {"KaprelMovie", "QuickTime movie, track, media and controller operations for REALbasic"},
};

// Which of the two builds a DLL is, after its description.
#ifdef _WIN64
const char kBuild[] = " (64-bit)";
#else
const char kBuild[] = " (32-bit)";
#endif

TEST(VersionResource, EachLibraryCarriesItsVersionNameAndCopyright) {
    for (const Expected &e : kLibraries) {
        SCOPED_TRACE(e.library);
        if (!kt::IsBuilt(e.library)) continue;
        std::string path = kt::LibraryPath(e.library);
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_GT(size, 0u) << "no version resource in " << path;
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(KAPREL_VERSION_MAJOR << 16 | KAPREL_VERSION_MINOR));
        EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(KAPREL_VERSION_PATCH << 16));
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

        EXPECT_EQ(Query(info, "FileVersion"), KAPREL_VERSION);
        EXPECT_EQ(Query(info, "ProductVersion"), KAPREL_VERSION);
        EXPECT_EQ(Query(info, "ProductName"), "Kaprel plug-ins for REALbasic");
        EXPECT_EQ(Query(info, "InternalName"), e.library);
        EXPECT_EQ(Query(info, "OriginalFilename"), std::string(e.library) + ".dll");
        EXPECT_EQ(Query(info, "FileDescription"), std::string(e.description) + kBuild);
        EXPECT_EQ(Query(info, "LegalCopyright"), "Copyright (c) 2026 The Kaprel developers");
    }
}

}  // namespace
