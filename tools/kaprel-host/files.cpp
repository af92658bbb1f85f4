#include "tools/kaprel-host/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lang {

bool ReadBytes(const std::string &path, std::string &bytes, std::string &problem) {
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

bool WriteBytes(const std::string &path, const std::string &bytes, std::string &problem) {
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
