#include "tests/movie/members.h"

#include "tests/support/pictures.h"

namespace mt {

const char *const kPlayer = "MoviePlayer";
const char *const kMovie = "Movie";

namespace {

void *Accessor(const char *className, const char *property, bool setter) {
    const rbhost::Property *p = rbhost::FindProperty(className, property);
    void *routine = p ? (setter ? p->setter : p->getter) : nullptr;
    if (!routine) ADD_FAILURE() << "no " << (setter ? "setter" : "getter") << " of " << className << "." << property;
    return routine;
}

// Both must match; CallsTo passes 0 as the component's selector, so only entries that carry none
// are found.
std::vector<QTStandInCall> Calls(uint32_t selector, uint32_t component) {
    std::vector<QTStandInCall> calls;
    const QTStandInControl &qt = kt::QuickTime();
    for (int32_t i = 0; i < qt.LogSize(); ++i) {
        const QTStandInCall *call = qt.LogEntry(i);
        if (call->selector == selector && call->componentSelector == component) calls.push_back(*call);
    }
    return calls;
}

}  // namespace

double GetDouble(const char *className, const char *property, const void *object) {
    void *get = Accessor(className, property, false);
    // An unlikely number, so a missing getter is not mistaken for a real 0.
    return get ? kt::CallInSlots<double, void *, int32_t>(get, const_cast<void *>(object), 0) : -12345.0;
}

void SetDouble(const char *className, const char *property, const void *object, double value) {
    void *set = Accessor(className, property, true);
    if (set) kt::CallInSlots<void, void *, int32_t, double>(set, const_cast<void *>(object), 0, value);
}

uint8_t GetBoolean(const char *className, const char *property, const void *object) {
    void *get = Accessor(className, property, false);
    // 0xEE is neither 0 nor 1, so it cannot pass for a Boolean.
    return get ? kt::CallInSlots<unsigned char, void *, int32_t>(get, const_cast<void *>(object), 0) : 0xEE;
}

void SetBoolean(const char *className, const char *property, const void *object, int32_t value) {
    void *set = Accessor(className, property, true);
    if (set) kt::CallInSlots<void, void *, int32_t, int32_t>(set, const_cast<void *>(object), 0, value);
}

std::vector<QTStandInCall> CallsTo(uint32_t selector) { return Calls(selector, 0); }
std::vector<QTStandInCall> ComponentCallsTo(uint32_t componentSelector) {
    return Calls(kQTCallComponent, componentSelector);
}

void MembersTest::SetUp() {
    qt = &kt::QuickTime();
    qt->Reset();
    kt::Library("KaprelMovie");
    kt::CountPlatformObjects();
    kt::HostTest::SetUp();
}

// Members are built in the order they are declared, each from an earlier one, and destroyed in
// reverse.
Stage::Stage(TimeScale scale, QTRect box, std::initializer_list<QTStandInTrackSpec> tracks)
    : movie(scale, box, tracks),
      controller(movie),
      player(kt::MakeMoviePlayer(controller)),
      hostMovie(kt::MakeMovie(movie)) {
    // Drops the calls made while building, so a case sees only its own.
    kt::QuickTime().ClearLog();
}

}  // namespace mt
