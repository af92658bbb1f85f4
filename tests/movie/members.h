// The MoviePlayer and Movie members called as the host calls them, a
// fixture with KaprelMovie and the stand-in QuickTime loaded, and what
// QuickTime received.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/movies.h"

namespace mt {

extern const char *const kPlayer;  // "MoviePlayer"
extern const char *const kMovie;   // "Movie"

// Property accessors by name; a Boolean comes back as the byte it is.
double GetDouble(const char *className, const char *property, const void *object);
void SetDouble(const char *className, const char *property, const void *object, double value);
uint8_t GetBoolean(const char *className, const char *property, const void *object);
void SetBoolean(const char *className, const char *property, const void *object, int32_t value);

// A member by its declaration, with the object the host passes first.
template <typename R, typename... A>
R Member(const char *className, const std::string &declaration, const void *object, A... args) {
    return kt::CallMember<R, A...>(className, declaration, const_cast<void *>(object), args...);
}

// The calls QuickTime received since its log was last cleared: of a
// selector, or of a component's own selector.
std::vector<QTStandInCall> CallsTo(uint32_t selector);
std::vector<QTStandInCall> ComponentCallsTo(uint32_t componentSelector);

// KaprelMovie and the stand-in QuickTime loaded, the stand-in reset and
// its log cleared before each case.
class MembersTest : public kt::HostTest {
protected:
    void SetUp() override;
    const QTStandInControl *qt = nullptr;
};

// A movie with a controller, and the host's Movie and MoviePlayer of them,
// gone at the end of its scope.
struct Stage {
    Stage(TimeScale scale, QTRect box, std::initializer_list<QTStandInTrackSpec> tracks);
    kt::TestMovie movie;
    kt::TestController controller;
    kt::Owned player;
    kt::Owned hostMovie;
};

// 4 x 3 pixels.
constexpr QTRect kBox = {0, 0, 3, 4};

}  // namespace mt
