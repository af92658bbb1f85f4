// What the tool writes, in the Windows way where it runs on Windows: lines
// ending in CRLF in a file or a pipe, and UTF-16 through the console's own
// wide-character output in a console, whatever its code page.
#pragma once

#include <cstddef>
#include <string>

namespace lang {

// The text with CR LF for each LF that no CR comes before; `afterCr` carries
// whether the last byte written was a CR from one piece to the next.
std::string WithCrlf(const std::string &text, bool &afterCr);

// How many leading bytes of `bytes` end at the end of a UTF-8 sequence: an
// incomplete sequence at the end waits for the rest.
size_t CompleteUtf8(const std::string &bytes);

// Sends the standard output and error streams through the Windows
// conventions while it lives (nothing elsewhere).
class SystemTextOutput {
public:
    SystemTextOutput();
    ~SystemTextOutput();
    SystemTextOutput(const SystemTextOutput &) = delete;
    SystemTextOutput &operator=(const SystemTextOutput &) = delete;
};

}  // namespace lang
