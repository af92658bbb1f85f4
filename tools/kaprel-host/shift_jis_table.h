// Code page 932's two-byte characters as one table, the same on every build
// (see shift_jis_table.cpp).
#pragma once

#include <cstdint>

namespace lang {

constexpr int kShiftJisLeads = 60;    // 81 to 9F, E0 to FC
constexpr int kShiftJisTrails = 188;  // 40 to 7E, 80 to FC
constexpr uint16_t kNoShiftJisPair = 0xFFFF;

extern const uint16_t kShiftJisPairs[kShiftJisLeads][kShiftJisTrails];

}  // namespace lang
