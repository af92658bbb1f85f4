// KaprelText's declarations, letter for letter, as the host's programmer
// writes them: one list for every test, fuzz program and benchmark.
#pragma once

namespace tx {

constexpr const char *kMid = "kpl_Mid(Source as String, Start as Integer) as String";
constexpr const char *kMidB = "kpl_MidB(Source as String, Start as Integer) as String";
constexpr const char *kLenMid = "kpl_LenMid(Source as string, Start as Integer, Length as Integer) as String";
constexpr const char *kLenMidB = "kpl_LenMidB(Source as string, Start as Integer, Length as Integer) as String";

// The global methods in the order of their records.
constexpr const char *kGlobalMethods[] = {kMid, kMidB, kLenMid, kLenMidB};

}  // namespace tx
