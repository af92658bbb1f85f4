// Planned failures, call counts and misuses of global memory and GDI.
#include "platform/win32/memory_gdi_controls.h"

#include <map>

#include "platform/win32/controls_memory_gdi.h"

namespace win32subset {

namespace {

struct Controls {
    std::map<std::string, int> calls;
    std::map<std::string, int> failAt;  // function -> the call number that fails
    int misuses = 0;
    std::string lastMisuse;
};

Controls &controls() {
    static Controls c;
    return c;
}

}  // namespace

bool CallFails(const char *function) {
    Controls &c = controls();
    int call = ++c.calls[function];
    auto it = c.failAt.find(function);
    if (it == c.failAt.end() || it->second != call) return false;
    c.failAt.erase(it);
    return true;
}

void NoteMisuse(const std::string &what) {
    controls().misuses++;
    controls().lastMisuse = what;
}

}  // namespace win32subset

using win32subset::controls;

void KaprelFailMemoryGdiCall(const char *function, int n) {
    if (!function) return;
    if (n <= 0) {
        controls().failAt.erase(function);
        return;
    }
    controls().failAt[function] = controls().calls[function] + n;
}

int KaprelMemoryGdiCalls(const char *function) {
    if (!function) return 0;
    auto it = controls().calls.find(function);
    return it == controls().calls.end() ? 0 : it->second;
}

int KaprelMemoryGdiMisuses(void) { return controls().misuses; }
const char *KaprelLastMemoryGdiMisuse(void) { return controls().lastMisuse.c_str(); }

void KaprelClearMemoryGdiMisuses(void) {
    controls().misuses = 0;
    controls().lastMisuse.clear();
}
