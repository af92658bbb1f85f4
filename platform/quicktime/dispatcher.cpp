// The module's three entries: theQuickTimeDispatcher finds the routine of a
// selector, checks the argument count, applies a planned failure, logs the
// call and keeps the error that GetMoviesError reports.
#include <map>
#include <string>
#include <unordered_map>

#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// One planned failure, used up when it strikes. The call number is absolute, counted from the last
// reset, not from the moment of planning.
struct Plan {
    int32_t at = 0;  // the call number that strikes
    int32_t error = 0;
    bool doTheWork = false;
};

// Everything the dispatcher remembers between calls. The counts and both planning maps belong
// together: plans hold call numbers that mean something only against the current counts.
struct DispatchState {
    int32_t lastError = kQTNoErr;
    std::map<uint32_t, int32_t> calls;
    std::map<uint32_t, Plan> plans;
    std::map<uint32_t, int32_t> unfilledAt;  // the call number that leaves its outputs
    uint32_t trueBytes = 0;  // Booleans filled true so far
    std::vector<QTStandInCall> log;
    bool recording = true;
};

DispatchState &state() {
    static DispatchState s;
    return s;
}

// Rows are copied by selector, so if two groups listed the same selector the later group would
// win.
std::unordered_map<uint32_t, Row> BuildTable(std::initializer_list<const std::vector<Row> *> groups) {
    std::unordered_map<uint32_t, Row> table;
    for (const std::vector<Row> *group : groups)
        for (const Row &row : *group) table[row.selector] = row;
    return table;
}

// Built once, on the first lookup. Component selectors have a table of their own, so one with the
// same number as a dispatcher selector cannot be mistaken for it.
const std::unordered_map<uint32_t, Row> &Functions() {
    static const std::unordered_map<uint32_t, Row> table = BuildTable({&MovieRows(), &TrackRows(), &DrawingRows(), &FileRows()});
    return table;
}

const std::unordered_map<uint32_t, Row> &Components() {
    static const std::unordered_map<uint32_t, Row> table = BuildTable({&MediaHandlerRows(), &ControllerRows()});
    return table;
}

void Log(uint32_t selector, uint32_t component, const intptr_t *args, int32_t argc) {
    if (!state().recording) return;
    QTStandInCall entry = {};
    entry.selector = selector;
    entry.componentSelector = component;
    entry.argc = argc;
    // Only the first ten arguments fit an entry, while argc keeps the full count. Unused places
    // stay zero.
    for (int32_t i = 0; i < argc && i < 10; ++i) entry.args[i] = args[i];
    state().log.push_back(entry);
}

// Runs one call of a known routine with its arguments.
intptr_t Run(const Row &row, const intptr_t *args, int32_t argc) {
    DispatchState &s = state();
    // This comes before the counting, so a call with the wrong number of arguments neither
    // advances the call number nor uses up a plan.
    if (argc != row.argc) {
        NoteMisuse(std::string(row.name) + " with " + std::to_string(argc) + " arguments, not " +
                   std::to_string(row.argc));
        s.lastError = kQTParamErr;
        // A routine whose result is not an error code answers 0 here, and the caller learns of the
        // error only through the kept one.
        return row.returnsError ? kQTParamErr : 0;
    }
    int32_t number = ++s.calls[row.selector];
    auto plan = s.plans.find(row.selector);
    bool strikes = plan != s.plans.end() && plan->second.at == number;
    // Copied before the erase below, which would leave the iterator dangling.
    Plan struck = strikes ? plan->second : Plan();
    if (strikes) s.plans.erase(plan);
    // Without doTheWork the routine never runs, so nothing is changed or written to its outputs.
    // With it, the routine runs and returns its own result, and only the kept error is replaced.
    if (strikes && !struck.doTheWork) {
        s.lastError = struck.error;
        return row.returnsError ? struck.error : 0;
    }
    Call call;
    call.name = row.name;
    call.selector = row.selector;
    call.args = args;
    call.argc = argc;
    auto unfilled = s.unfilledAt.find(row.selector);
    if (unfilled != s.unfilledAt.end() && unfilled->second == number) {
        call.leavesOutputs = true;
        s.unfilledAt.erase(unfilled);
    }
    intptr_t result = row.routine(call);
    s.lastError = strikes ? struck.error : call.error;  // GetMoviesError too: reading it clears it
    return result;
}

intptr_t Dispatch(uint32_t selector, const intptr_t *args, int32_t argc) {
    DispatchState &s = state();
    if (argc < 0 || (argc > 0 && !args)) {
        // Nothing is logged here, because there may be no arguments to read.
        NoteMisuse("a dispatcher call with " + std::to_string(argc) + " arguments and no list");
        s.lastError = kQTParamErr;
        return 0;
    }
    if (selector == kQTCallComponent) {
        if (argc < 2) {
            Log(selector, 0, args, argc);
            NoteMisuse("CallComponent without an instance and a selector");
            s.lastError = kQTParamErr;
            return 0;
        }
        uint32_t component = static_cast<uint32_t>(args[1]);
        // The routine sees the instance, then the call's own arguments.
        intptr_t own[12] = {};
        // The component selector is dropped from the list. A volume call passed as instance,
        // selector, volume has argc 3; own becomes instance, volume with a count of 2, which is
        // what the MediaGSetVolume row expects.
        int32_t ownCount = argc - 1;
        own[0] = args[0];
        // The bound protects the twelve places of own. The count itself is not cut, so Run still
        // compares the caller's true number with the row.
        for (int32_t i = 2; i < argc && i - 1 < 12; ++i) own[i - 1] = args[i];
        Log(selector, component, own, ownCount);
        auto row = Components().find(component);
        if (row == Components().end()) {
            s.lastError = kQTUnknownSelectorErr;
            return 0;
        }
        return Run(row->second, own, ownCount);
    }
    // Logged before the lookup, so unknown selectors and calls that fail later appear in the log
    // too.
    Log(selector, 0, args, argc);
    auto row = Functions().find(selector);
    if (row == Functions().end()) {
        s.lastError = kQTUnknownSelectorErr;
        return 0;
    }
    return Run(row->second, args, argc);
}

}  // namespace

// --- argument reading ------------------------------------------------------

namespace {

// Notes a value outside the type but does not stop the call; the readers below still convert it.
bool InRange(Call &call, int i, intptr_t low, intptr_t high) {
    intptr_t v = call.args[i];
    if (v >= low && v <= high) return true;
    NoteMisuse(std::string(call.name) + ": argument " + std::to_string(i) + " (" + std::to_string(v) +
               ") outside its type");
    return false;
}

// Both failures leave kQTParamErr in the call and give null, so a routine can simply return. A
// null handle is an ordinary error, while one that is not live, or is of another kind, is also
// noted as misuse.
template <typename T>
T *Handle(Call &call, int i, Kind kind) {
    void *handle = reinterpret_cast<void *>(call.args[i]);
    if (!handle) {
        call.error = kQTParamErr;
        return nullptr;
    }
    if (!IsLive(handle, kind)) {
        NoteMisuse(std::string(call.name) + ": a " + KindName(kind) + " that is not live");
        call.error = kQTParamErr;
        return nullptr;
    }
    return static_cast<T *>(handle);
}

}  // namespace

int16_t Call::i16(int i) {
    InRange(*this, i, INT16_MIN, INT16_MAX);
    return static_cast<int16_t>(args[i]);
}

int8_t Call::i8(int i) {
    InRange(*this, i, INT8_MIN, INT8_MAX);
    return static_cast<int8_t>(args[i]);
}

int32_t Call::i32(int i) {
    // Checked only where an argument is wider than 32 bits; elsewhere every value fits.
    if (sizeof(intptr_t) > 4) InRange(*this, i, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(args[i]);
}

uint32_t Call::u32(int i) {
    // With 32-bit arguments UINT32_MAX would turn into -1 as the upper bound and every value would
    // be noted, so the check is left out there.
    if (sizeof(intptr_t) > 4) InRange(*this, i, 0, static_cast<intptr_t>(UINT32_MAX));
    return static_cast<uint32_t>(args[i]);
}

bool Call::boolean(int i) {
    // Any value but 0 still reads as true, but one other than 1 is noted.
    InRange(*this, i, 0, 1);
    return args[i] != 0;
}

Movie *Call::movie(int i) { return Handle<Movie>(*this, i, Kind::Movie); }
Track *Call::track(int i) { return Handle<Track>(*this, i, Kind::Track); }
Media *Call::media(int i) { return Handle<Media>(*this, i, Kind::Media); }
MediaHandler *Call::handler(int i) { return Handle<MediaHandler>(*this, i, Kind::Handler); }
Controller *Call::controller(int i) { return Handle<Controller>(*this, i, Kind::Controller); }
Picture *Call::picture(int i) { return Handle<Picture>(*this, i, Kind::Picture); }

// --- the dispatcher's state for the control interface -------------------------

uint8_t TrueByte() {
    // Successive calls give 0x80, 1, 0xFF, 2 and then 0x80 again. All are nonzero but only one is
    // 1, so a caller that compares with 1 instead of testing for nonzero goes wrong.
    static const uint8_t kTrue[] = {0x80, 1, 0xFF, 2};
    return kTrue[state().trueBytes++ % sizeof kTrue];
}

int32_t LastError() { return state().lastError; }

// Counts and plans go together; a plan kept over cleared counts would strike at the wrong call.
void ResetDispatch() {
    DispatchState &s = state();
    s.lastError = kQTNoErr;
    s.calls.clear();
    s.plans.clear();
    s.unfilledAt.clear();
    s.trueBytes = 0;
    s.log.clear();
    s.recording = true;
}

void PlanFailure(uint32_t selector, int32_t n, int32_t error, bool doTheWork) {
    DispatchState &s = state();
    if (n <= 0) {
        s.plans.erase(selector);
        return;
    }
    // Makes the number absolute. After 3 calls, n = 2 gives 5: the next call passes and the one
    // after it fails. A second plan for the same selector replaces the first.
    s.plans[selector] = Plan{s.calls[selector] + n, error, doTheWork};
}

// Counts like PlanFailure but is kept apart from it, so one call can both leave its outputs and
// report a planned error if that plan does the work.
void PlanUnfilledOutputs(uint32_t selector, int32_t n) {
    DispatchState &s = state();
    if (n <= 0) {
        s.unfilledAt.erase(selector);
        return;
    }
    s.unfilledAt[selector] = s.calls[selector] + n;
}

int32_t CallsOf(uint32_t selector) {
    // Looks up with find, so that asking about a selector never called adds no entry.
    auto it = state().calls.find(selector);
    return it == state().calls.end() ? 0 : it->second;
}

const std::vector<QTStandInCall> &CallLog() { return state().log; }
void ClearCallLog() { state().log.clear(); }

void RecordCalls(int32_t on) {
    DispatchState &s = state();
    s.recording = on != 0;
    // The swap gives the log's memory back, which clear alone need not do.
    if (!s.recording) std::vector<QTStandInCall>().swap(s.log);
}

}  // namespace qtmodel

// The entries, cdecl. The two Component Manager entries exist for the
// binding to find; nothing calls them.
extern "C" {

KAPREL_QT_EXPORT intptr_t theQuickTimeDispatcher(uint32_t selector, const intptr_t *args, int32_t argc) {
    return qtmodel::Dispatch(selector, args, argc);
}

KAPREL_QT_EXPORT intptr_t _CallComponent(void) {
    qtmodel::NoteMisuse("_CallComponent called");
    return 0;
}

KAPREL_QT_EXPORT intptr_t _CallComponentFunctionWithStorage(void) {
    qtmodel::NoteMisuse("_CallComponentFunctionWithStorage called");
    return 0;
}

}  // extern "C"
