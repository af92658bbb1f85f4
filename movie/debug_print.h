// KaprelMovie's diagnostic lines, to the debugger output.
#pragma once

namespace movie {

// Formats as printf does into 256 bytes and hands the text to
// OutputDebugStringA, adding no newline. A longer text is cut at 255
// characters.
void DebugPrint(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace movie
