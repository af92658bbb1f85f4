// How the dispatcher hands a call to the routine of its selector: the
// arguments read back at their declared types, each handle checked against
// the live table, and the error the call leaves for GetMoviesError.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/quicktime/model.h"
#include "platform/quicktime/standin_control.h"

// The module's exports: named by its .def file on Windows, by visibility
// elsewhere.
#ifdef _WIN32
#define KAPREL_QT_EXPORT
#else
#define KAPREL_QT_EXPORT __attribute__((visibility("default")))
#endif

namespace qtmodel {

struct Call {
    const char *name = "";
    uint32_t selector = 0;    // a component call's own selector for component calls
    const intptr_t *args = nullptr;  // a component call's instance first
    int32_t argc = 0;
    int32_t error = kQTNoErr;  // what GetMoviesError reports next
    bool leavesOutputs = false;  // planned: out-parameters the toolkit may leave are not written

    intptr_t raw(int i) const { return args[i]; }
    int16_t i16(int i);
    int8_t i8(int i);
    int32_t i32(int i);
    uint32_t u32(int i);
    bool boolean(int i);  // declared uint8_t: 0 or 1
    template <typename T>
    T *pointer(int i) const {
        return reinterpret_cast<T *>(args[i]);
    }
    // An out-parameter that QuickTime may leave as the caller preset it:
    // the caller's own, or, in a call planned to leave it, somewhere else
    // (null stays null).
    template <typename T>
    T *output(int i) const {
        static T elsewhere;
        T *given = pointer<T>(i);
        return given && leavesOutputs ? &elsewhere : given;
    }

    // Null or not live: kQTParamErr, and a misuse for a handle not live.
    Movie *movie(int i);
    Track *track(int i);
    Media *media(int i);
    MediaHandler *handler(int i);
    Controller *controller(int i);
    Picture *picture(int i);

    // An error for GetMoviesError, for a missing pointer argument and the
    // like: fail gives 0 (no handle, no value), failWith the error itself.
    intptr_t fail(int32_t err = kQTParamErr) {
        error = err;
        return 0;
    }
    intptr_t failWith(int32_t err = kQTParamErr) {
        error = err;
        return err;
    }
};

// --- routines that only read or write one field of the first argument ------

template <typename T>
T *Target(Call &c);
template <>
inline Movie *Target<Movie>(Call &c) { return c.movie(0); }
template <>
inline Track *Target<Track>(Call &c) { return c.track(0); }
template <>
inline Media *Target<Media>(Call &c) { return c.media(0); }

// A field's value as the dispatcher returns it, and an argument as a field
// takes it: signed widths sign-extended, unsigned ones zero-extended.
inline intptr_t Result(int16_t v) { return v; }
inline intptr_t Result(int32_t v) { return v; }
inline intptr_t Result(uint32_t v) { return static_cast<intptr_t>(static_cast<uintptr_t>(v)); }
inline intptr_t Result(bool v) { return v ? 1 : 0; }
template <typename F>
F Argument(Call &c, int i);
template <>
inline int16_t Argument<int16_t>(Call &c, int i) { return c.i16(i); }
template <>
inline int32_t Argument<int32_t>(Call &c, int i) { return c.i32(i); }
template <>
inline bool Argument<bool>(Call &c, int i) { return c.boolean(i); }

template <typename>
struct MemberOf;
template <typename O, typename F>
struct MemberOf<F O::*> {
    using Object = O;
    using Field = F;
};

template <auto member>
intptr_t GetField(Call &c) {
    auto *object = Target<typename MemberOf<decltype(member)>::Object>(c);
    return object ? Result(object->*member) : 0;
}

template <auto member>
intptr_t SetField(Call &c) {
    auto *object = Target<typename MemberOf<decltype(member)>::Object>(c);
    auto value = Argument<typename MemberOf<decltype(member)>::Field>(c, 1);
    if (object) object->*member = value;
    return 0;
}

using Routine = intptr_t (*)(Call &call);

struct Row {
    uint32_t selector;
    const char *name;
    int32_t argc;        // a component call's instance counted
    bool returnsError;   // the result is an OSErr or ComponentResult
    Routine routine;
};

// The routines of each group, in the order of their selectors.
const std::vector<Row> &MovieRows();
const std::vector<Row> &TrackRows();
const std::vector<Row> &MediaHandlerRows();
const std::vector<Row> &ControllerRows();
const std::vector<Row> &DrawingRows();
const std::vector<Row> &FileRows();

// The byte a Boolean that QuickTime fills reads as when true: never 0, and
// not always 1 (QuickTime's Booleans are bytes, any of them but 0 true).
uint8_t TrueByte();

// The dispatcher's own state, for GetMoviesError and the control interface.
int32_t LastError();
void ResetDispatch();
void PlanFailure(uint32_t selector, int32_t n, int32_t error, bool doTheWork);
void PlanUnfilledOutputs(uint32_t selector, int32_t n);
int32_t CallsOf(uint32_t selector);
const std::vector<QTStandInCall> &CallLog();
void ClearCallLog();
void RecordCalls(int32_t on);

}  // namespace qtmodel
