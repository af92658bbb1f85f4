// OutputDebugStringA into a capture that tests read, one entry per call as a
// debugger receives them.
#include "platform/win32/test_controls.h"
#include "platform/win32/win32_debug.h"

#include <string>
#include <vector>

namespace {

// Never destroyed: libraries write into it from their static destructors,
// which may run after this library's own at exit.
std::vector<std::string> &capture() {
    static std::vector<std::string> *lines = new std::vector<std::string>;
    return *lines;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
    if (text) capture().push_back(text);
}

int KaprelDebugOutputCount(void) { return static_cast<int>(capture().size()); }

const char *KaprelDebugOutput(int index) {
    if (index < 0 || index >= KaprelDebugOutputCount()) return "";
    return capture()[static_cast<size_t>(index)].c_str();
}

void KaprelClearDebugOutput(void) { capture().clear(); }
