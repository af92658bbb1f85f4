#include "movie/debug_print.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32/win32.h"

namespace movie {

void DebugPrint(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    text[sizeof text - 1] = '\0';  // some runtimes leave a cut text unterminated
    OutputDebugStringA(text);
}

}  // namespace movie
