#include "tools/kaprel-host/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace lang {

bool IsFolder(const std::string &path) {
#ifdef _WIN32
    // The runtime's stat refuses a folder named with a trailing separator.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool ReadBytes(const std::string &path, std::string &bytes, std::string &problem) {
    if (IsFolder(path)) {
        problem = "it is a folder";
        return false;
    }
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) problem = "a read error";
    return ok;
}

// A folder is called one on both builds: the C runtimes would say "Is a
// directory" natively and "Permission denied" on Windows.
bool WriteBytes(const std::string &path, const std::string &bytes, std::string &problem) {
    if (IsFolder(path)) {
        problem = "it is a folder";
        return false;
    }
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) problem = "a write error";
    return ok;
}

}  // namespace lang
