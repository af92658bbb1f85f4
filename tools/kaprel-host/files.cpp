/*
 * Reads and writes whole files as byte strings, giving the reason in words when it cannot. Both
 * directions turn folders away first, then open in binary mode so that line ends pass through
 * unchanged. Reading checks the size twice: once from the file system before opening, and again as
 * the bytes arrive, since the first answer may be missing or out of date.
 */
#include "tools/kaprel-host/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "tools/kaprel-host/values.h"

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

namespace {

// The file's size in bytes, or -1 when the system does not say.
long long FileSize(const std::string &path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined; high 1 and low 5 give 4294967301.
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
#else
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
#endif
}

std::string TooLongForAStringProblem() {
    return "it is longer than a String holds (" + std::to_string(kMostStringBytes) + " bytes)";
}

}  // namespace

bool ReadBytes(const std::string &path, std::string &bytes, std::string &problem) {
    if (IsFolder(path)) {
        problem = "it is a folder";
        return false;
    }
    if (FileSize(path) > static_cast<long long>(kMostStringBytes)) {
        problem = TooLongForAStringProblem();
        return false;
    }
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n;
    bool tooLong = false;
    try {
        while (!tooLong && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
            // The chunk is compared with the room left, and one that would pass the limit is not
            // appended. Bytes the caller left in `bytes` count too.
            tooLong = n > kMostStringBytes - bytes.size();
            if (!tooLong) bytes.append(buffer, n);
        }
    } catch (...) {
        // An append that runs out of memory must not leave the file open.
        std::fclose(f);
        throw;
    }
    bool ok = !tooLong && !std::ferror(f);
    std::fclose(f);
    if (tooLong)
        problem = TooLongForAStringProblem();
    else if (!ok)
        problem = "a read error";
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
    // Closing flushes what is still buffered, so a full disk may show only here. fclose stands
    // first so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) problem = "a write error";
    return ok;
}

}  // namespace lang
