// What every fuzz program shares: decoding the fuzzer's bytes into
// arguments, loading a library into the stand-in host, and the invariants
// checked after every call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rbhost/rbhost.h"

namespace fuzz {

// Reads arguments from the input; past its end every read gives 0.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    int32_t Raw32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }

    // Mostly the values that matter at the edges, sometimes anything.
    int32_t Integer(int32_t near = 0) {
        static const int32_t kEdges[] = {0, 1, -1, 2, 3, 4, 255, 256, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
        uint8_t pick = Byte();
        if (pick < 12) return kEdges[pick];
        if (pick < 200) return near + static_cast<int8_t>(Byte());
        return Raw32();
    }

    double Double() {
        static const double kEdges[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-310, 1e300, -1e300,
                                        __builtin_nan(""), __builtin_inf(), -__builtin_inf(), 2147483648.0};
        uint8_t pick = Byte();
        if (pick < 12) return kEdges[pick];
        if (pick < 200) return static_cast<int8_t>(Byte()) / 4.0;
        uint64_t bits = static_cast<uint32_t>(Raw32()) | static_cast<uint64_t>(static_cast<uint32_t>(Raw32())) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    std::string Rest() {
        std::string s(reinterpret_cast<const char *>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return s;
    }

    std::string Take(size_t n) {
        size_t k = n < size_ - pos_ ? n : size_ - pos_;
        std::string s(reinterpret_cast<const char *>(data_ + pos_), k);
        pos_ += k;
        return s;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Loads the named library beside the fuzz program, once.
void LoadLibraryOnce(const char *name);

[[noreturn]] void Fail(const char *what, const std::string &detail = {});

// The invariants the host relies on after a call: nothing but what the caller
// still holds is alive, and the host saw no misuse.
void ExpectSame(const rbhost::Snapshot &before, const char *what);

}  // namespace fuzz
