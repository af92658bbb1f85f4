// What the tour printed, read back: the histogram line's "value: count"
// pairs, a colour printed as &h00RRGGBB, and a line of numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pics {

// The counters from the first line starting with `start`, each "v: n" pair
// after it (v 0 to 255) setting counter v; the rest stay 0. False when no
// line starts so or it holds no pair.
bool ReadHistogram(const std::string &printed, const std::string &start, std::array<int64_t, 256> &counts);

// The colour right after `start` on the first line starting so; false when
// there is none.
bool ReadColour(const std::string &printed, const std::string &start, uint32_t &colour);

// The whole numbers after `start` on the first line starting so; false when
// there is none or it holds no number.
bool ReadNumbers(const std::string &printed, const std::string &start, std::vector<int32_t> &numbers);

}  // namespace pics
