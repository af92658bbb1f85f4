// KaprelText under arbitrary bytes, Starts and Lengths: every result is
// compared with a plain model of the four methods, and nothing may be left.
#include <algorithm>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tests/support/argument_slots.h"
#include "tests/support/text_declarations.h"

namespace {

// Byte offsets where characters begin, and the end of the text.
std::vector<int64_t> Boundaries(const std::string &s) {
    std::vector<int64_t> b;
    size_t i = 0;
    // Two-byte characters as in Shift_JIS: 0x7F is no trail byte, and a lead byte without a valid
    // trail, or at the end of the text, counts as one character.
    auto lead = [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); };
    auto trail = [](unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); };
    while (i < s.size()) {
        b.push_back(static_cast<int64_t>(i));
        bool pair = lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && trail(static_cast<unsigned char>(s[i + 1]));
        i += pair ? 2 : 1;
    }
    // The closing offset makes the list one longer than the number of characters: bytes 81 40 41
    // give 0, 2, 3, and an empty text gives just 0.
    b.push_back(static_cast<int64_t>(s.size()));
    return b;
}

// Methods 0 and 2 count in characters, 1 and 3 in bytes; 0 and 1 run to the end and ignore length.
// Start is 1-based.
std::string Model(int method, const std::string &s, int64_t start, int64_t length) {
    int64_t n = static_cast<int64_t>(s.size());
    if (n == 0 || start <= 0) return "";
    if (method == 0 || method == 2) {
        if (method == 2 && length <= 0) return "";
        std::vector<int64_t> b = Boundaries(s);
        int64_t characters = static_cast<int64_t>(b.size()) - 1;
        if (start - 1 >= characters) return "";
        int64_t first = b[static_cast<size_t>(start - 1)];
        // The sum is 64-bit, so a Length near the int32 limit cannot overflow before it is
        // clamped. For 81 40 41, start 2 and length 1 take offsets 2 to 3.
        int64_t last = method == 0 ? n : b[static_cast<size_t>(std::min(characters, start - 1 + length))];
        return s.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
    }
    if (start > n) return "";
    if (method == 3 && length <= 0) return "";
    // With n 5, start 4 and length 10, only the 2 bytes left are taken.
    int64_t count = method == 1 ? n - start + 1 : std::min(length, n - start + 1);
    return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::LoadLibraryOnce("KaprelText");
    rbhost::ResetForTest();
    fuzz::Input in(data, size);
    int method = in.Byte() % 4;
    bool nil = (in.Byte() & 7) == 0;
    std::string source = in.Take(in.Byte());
    int32_t start = in.Integer(1);
    int32_t length = in.Integer(static_cast<int32_t>(source.size()));
    // A nil String must act as an empty one, so the model gets empty text.
    if (nil) source.clear();

    // Taken before the source String is made, so both it and the result must be released before
    // the final comparison.
    rbhost::Snapshot before = rbhost::TakeSnapshot();
    void *string = nil ? nullptr : rbhost::NewString(source);
    void *routine = rbhost::FindGlobal(tx::kGlobalMethods[method]);
    if (!routine) fuzz::Fail("no routine", tx::kGlobalMethods[method]);
    void *result = method < 2 ? kt::CallInSlots<void *, void *, int32_t>(routine, string, start)
                              : kt::CallInSlots<void *, void *, int32_t, int32_t>(routine, string, start, length);
    // Even a nil source or a Start out of range must give a String object, an empty one.
    if (!result) fuzz::Fail("no String came back");
    if (rbhost::StringBytes(result) != Model(method, source, start, length)) fuzz::Fail("wrong bytes", tx::kGlobalMethods[method]);
    if (string && rbhost::StringBytes(string) != source) fuzz::Fail("the source changed");
    rbhost::Release(result);
    rbhost::Release(string);
    fuzz::ExpectSame(before, tx::kGlobalMethods[method]);
    return 0;
}
