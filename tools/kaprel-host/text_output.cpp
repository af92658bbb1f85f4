#include "tools/kaprel-host/text_output.h"

#include <iostream>
#include <streambuf>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lang {

std::string WithCrlf(const std::string &text, bool &afterCr) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n' && !afterCr) out += '\r';
        out += c;
        afterCr = c == '\r';
    }
    return out;
}

size_t CompleteUtf8(const std::string &bytes) {
    size_t n = bytes.size();
    // A lead byte among the last three whose sequence runs past the end.
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char b = static_cast<unsigned char>(bytes[n - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        size_t length = b >= 0xF8 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

#ifdef _WIN32

namespace {

// One standard stream's bytes, kept until a line or a flush, then written
// to its handle.
class WindowsStream : public std::streambuf {
public:
    explicit WindowsStream(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode;
        console_ = handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    }
    ~WindowsStream() override { Write(true); }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            char byte = traits_type::to_char_type(c);
            Put(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        Put(s, static_cast<size_t>(n));
        return n;
    }
    int sync() override {
        Write(false);
        return 0;
    }

private:
    // A long text goes in pieces, so that none is copied whole; a console
    // shows each line as it ends.
    void Put(const char *bytes, size_t n) {
        const size_t piece = 65536;
        for (size_t at = 0; at < n; at += piece) {
            std::string part(bytes + at, n - at < piece ? n - at : piece);
            pending_ += console_ ? part : WithCrlf(part, afterCr_);
            if (pending_.size() >= piece || (console_ && part.find('\n') != std::string::npos)) Write(false);
        }
    }

    // A console takes the text as UTF-16 (bytes that are no UTF-8 show as
    // U+FFFD); a file or a pipe takes the bytes.
    void Write(bool all) {
        if (pending_.empty() || handle_ == INVALID_HANDLE_VALUE) return;
        size_t n = console_ && !all ? CompleteUtf8(pending_) : pending_.size();
        if (n == 0) return;
        DWORD done;
        if (console_) {
            int wide = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(n), nullptr, 0);
            std::wstring text(static_cast<size_t>(wide), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(n), &text[0], wide);
            // Older consoles take a few thousand characters a call; a pair
            // of surrogates stays together.
            for (size_t at = 0; at < text.size();) {
                size_t part = text.size() - at < 8192 ? text.size() - at : 8192;
                if (part == 8192 && text[at + part - 1] >= 0xD800 && text[at + part - 1] < 0xDC00) --part;
                if (!WriteConsoleW(handle_, text.data() + at, static_cast<DWORD>(part), &done, nullptr)) break;
                at += part;
            }
        } else {
            for (size_t at = 0; at < n; at += done)
                if (!WriteFile(handle_, pending_.data() + at, static_cast<DWORD>(n - at), &done, nullptr) || !done) break;
        }
        pending_.erase(0, n);
    }

    HANDLE handle_;
    bool console_ = false;
    bool afterCr_ = false;
    std::string pending_;
};

WindowsStream *out = nullptr;
WindowsStream *err = nullptr;
std::streambuf *originalOut = nullptr;
std::streambuf *originalErr = nullptr;

}  // namespace

SystemTextOutput::SystemTextOutput() {
    std::cout.flush();
    std::cerr.flush();
    out = new WindowsStream(STD_OUTPUT_HANDLE);
    err = new WindowsStream(STD_ERROR_HANDLE);
    originalOut = std::cout.rdbuf(out);
    originalErr = std::cerr.rdbuf(err);
}

SystemTextOutput::~SystemTextOutput() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(originalOut);
    std::cerr.rdbuf(originalErr);
    delete out;
    delete err;
}

#else

SystemTextOutput::SystemTextOutput() {}
SystemTextOutput::~SystemTextOutput() {}

#endif

}  // namespace lang
