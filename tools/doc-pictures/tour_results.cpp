/*
 * Finds values in the tour's printed text by how their line starts. Each reader goes through the
 * text from the top and lets the first line with that start decide: if it holds nothing usable,
 * later lines are not tried.
 */
#include "tools/doc-pictures/tour_results.h"

#include <cstdio>
#include <sstream>

namespace pics {

bool ReadHistogram(const std::string &printed, const std::string &start, std::array<int64_t, 256> &counts) {
    counts.fill(0);
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, start.size(), start) != 0) continue;
        // Pairs separated by commas; "total 24" and the like are no pair.
        bool found = false;
        std::istringstream items(line.substr(start.size()));
        std::string item;
        while (std::getline(items, item, ',')) {
            long long value = 0, count = 0;
            char rest = 0;
            // The last %c catches anything left over: "12: 3" converts two values and counts, "12:
            // 3 x" converts three and is passed over.
            if (std::sscanf(item.c_str(), " %lld : %lld %c", &value, &count, &rest) == 2 &&
                value >= 0 && value < 256) {
                counts[static_cast<size_t>(value)] = count;
                found = true;
            }
        }
        return found;
    }
    return false;
}

bool ReadColour(const std::string &printed, const std::string &start, uint32_t &colour) {
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, start.size(), start) != 0) continue;
        unsigned value = 0;
        if (std::sscanf(line.c_str() + start.size(), " &h%8x", &value) != 1) return false;
        // Drops the top byte, leaving 0x00RRGGBB.
        colour = value & 0xFFFFFF;
        return true;
    }
    return false;
}

bool ReadNumbers(const std::string &printed, const std::string &start, std::vector<int32_t> &numbers) {
    numbers.clear();
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, start.size(), start) != 0) continue;
        std::istringstream items(line.substr(start.size()));
        // Numbers are separated by white space, and reading stops at the first thing that is not
        // one: "3 5 x 7" gives 3 and 5.
        int32_t n = 0;
        while (items >> n) numbers.push_back(n);
        return !numbers.empty();
    }
    return false;
}

}  // namespace pics
