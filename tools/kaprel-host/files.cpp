#include "tools/kaprel-host/files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tools/kaprel-host/values.h"

namespace lang {

#ifdef _WIN32

std::wstring Utf16(const std::string &utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
    return wide;
}

std::string Utf8(const wchar_t *utf16) {
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, -1, &bytes[0], n, nullptr, nullptr);
    bytes.pop_back();  // the terminating NUL
    return bytes;
}

// The runtime's stat refuses a folder named with a trailing separator.
bool IsFolder(const std::string &path) {
    DWORD attributes = GetFileAttributesW(Utf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

long long FileSize(const std::string &path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

std::string AbsolutePath(const std::string &path) {
    std::wstring wide = Utf16(path);
    DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::vector<wchar_t> full(n + 1);
    if (GetFullPathNameW(wide.c_str(), n + 1, full.data(), nullptr) == 0) return path;
    return Utf8(full.data());
}

std::FILE *OpenFile(const std::string &path, const char *mode) {
    return _wfopen(Utf16(path).c_str(), Utf16(mode).c_str());
}

#else

bool IsFolder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long FileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Taken apart by names, not through the file system: the file need not
// exist, and a link stays a link.
std::string AbsolutePath(const std::string &path) {
    std::string whole = path;
    if (path.empty() || path[0] != '/') {
        std::vector<char> folder(4096);
        if (!getcwd(folder.data(), folder.size())) return path;
        whole = std::string(folder.data()) + "/" + path;
    }
    std::vector<std::string> names;
    size_t at = 0;
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos) end = whole.size();
        std::string name = whole.substr(at, end - at);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        at = end + 1;
    }
    std::string absolute;
    for (const std::string &name : names) absolute += "/" + name;
    return absolute.empty() ? "/" : absolute;
}

std::FILE *OpenFile(const std::string &path, const char *mode) { return std::fopen(path.c_str(), mode); }

#endif

bool FileExists(const std::string &path) {
    std::FILE *f = OpenFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

const char kNoMemoryForItsBytes[] = "not enough memory for its bytes";

namespace {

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
    std::FILE *f = OpenFile(path, "rb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    long long size = FileSize(path);
    if (size > 0) {
        if (!RoomFor(static_cast<uint64_t>(size) + 1)) {
            std::fclose(f);
            problem = kNoMemoryForItsBytes;
            return false;
        }
        bytes.reserve(static_cast<size_t>(size));
    }
    char buffer[65536];
    size_t n;
    bool tooLong = false;
    while (!tooLong && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        tooLong = n > kMostStringBytes - bytes.size();
        if (!tooLong) bytes.append(buffer, n);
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
    std::FILE *f = OpenFile(path, "wb");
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
