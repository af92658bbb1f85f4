// Planned failures, call counts, misuses and bytes in use of global memory and GDI.
#include "platform/win32/internal.h"

#include <map>

#include "platform/win32/test_controls.h"

namespace win32subset {

namespace {

// One record serves global memory and GDI alike. Functions are keyed by the text of their names,
// and the call counts only ever rise, which lets a planned failure be kept as an absolute call
// number.
struct Controls {
    std::map<std::string, int> calls;
    std::map<std::string, int> failAt;  // function -> the call number that fails
    int misuses = 0;
    std::string lastMisuse;
    int64_t bytes[2] = {0, 0};  // by Pool
    int64_t peak[2] = {0, 0};
    int64_t peakTogether = 0;
};

Controls &controls() {
    static Controls c;
    return c;
}

}  // namespace

bool CallFails(const char *function) {
    Controls &c = controls();
    // Counted before the plan is looked up, so calls number from 1 and a call made to fail counts
    // too.
    int call = ++c.calls[function];
    auto it = c.failAt.find(function);
    if (it == c.failAt.end() || it->second != call) return false;
    // A plan strikes once; the next call of the function goes through again.
    c.failAt.erase(it);
    return true;
}

void NoteMisuse(const std::string &what) {
    controls().misuses++;
    controls().lastMisuse = what;
}

void CountBytes(Pool pool, int64_t delta) {
    Controls &c = controls();
    int64_t &bytes = c.bytes[static_cast<int>(pool)];
    bytes += delta;
    if (bytes > c.peak[static_cast<int>(pool)]) c.peak[static_cast<int>(pool)] = bytes;
    // Not the sum of the two peaks: 100 global bytes freed before 80 bitmap bytes arrive leave
    // peaks of 100 and 80, but 100 together.
    if (c.bytes[0] + c.bytes[1] > c.peakTogether) c.peakTogether = c.bytes[0] + c.bytes[1];
}

}  // namespace win32subset

using win32subset::controls;
using win32subset::Pool;

void KaprelFailMemoryGdiCall(const char *function, int n) {
    if (!function) return;
    if (n <= 0) {
        controls().failAt.erase(function);
        return;
    }
    // With 5 calls already made, n = 2 stores 7. A newer plan for the same function replaces the
    // older.
    controls().failAt[function] = controls().calls[function] + n;
}

void KaprelShortenGetDIBits(int n) { KaprelFailMemoryGdiCall("GetDIBits into a buffer", n); }

int KaprelMemoryGdiCalls(const char *function) {
    if (!function) return 0;
    // Looked up with find, since indexing would add an entry for a name never called.
    auto it = controls().calls.find(function);
    return it == controls().calls.end() ? 0 : it->second;
}

int KaprelMemoryGdiMisuses(void) { return controls().misuses; }
const char *KaprelLastMemoryGdiMisuse(void) { return controls().lastMisuse.c_str(); }

void KaprelClearMemoryGdiMisuses(void) {
    controls().misuses = 0;
    controls().lastMisuse.clear();
}

int64_t KaprelGlobalBytes(void) { return controls().bytes[static_cast<int>(Pool::Global)]; }
int64_t KaprelBitmapBytes(void) { return controls().bytes[static_cast<int>(Pool::Bitmap)]; }
int64_t KaprelPeakGlobalBytes(void) { return controls().peak[static_cast<int>(Pool::Global)]; }
int64_t KaprelPeakBitmapBytes(void) { return controls().peak[static_cast<int>(Pool::Bitmap)]; }
int64_t KaprelPeakBytes(void) { return controls().peakTogether; }

void KaprelResetPeakBytes(void) {
    win32subset::Controls &c = controls();
    // Peaks fall to what is in use now, not to 0, as live blocks still count.
    c.peak[0] = c.bytes[0];
    c.peak[1] = c.bytes[1];
    c.peakTogether = c.bytes[0] + c.bytes[1];
}
