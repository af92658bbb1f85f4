// The movie controller's component calls: its actions, its movie, and
// editing on the movie's selection through the scrap.
#include <cstring>

#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// Carries out the controller's calls on the Controller and the Movie attached to it, which may be
// null. ControllerRows lists the routines for the dispatcher; each reads its arguments through
// Call, whose accessors check the handles. Times given as records pass through TimeOf into movie
// units, and Pinned keeps positions within 0 and the movie's duration. Cut, clear and paste share
// one order: find the range with Selection, SaveUndo while the movie is still unchanged, edit,
// then SelectAt to set the new selection and current time.
TimeValue Pinned(const Movie &movie, int64_t time) {
    TimeValue duration = MovieDuration(movie);
    return time < 0 ? 0 : time > duration ? duration : static_cast<TimeValue>(time);
}

// A time action's record in the movie's units; false when it cannot be had.
// A record of the movie's scale on another time base is the caller's fault.
// Parameters lie wherever the caller put them, aligned or not.
bool TimeOf(Controller &mc, const void *params, int64_t &time) {
    if (!params) return false;
    QTTimeRecord record;
    std::memcpy(&record, params, sizeof record);
    // Stored before the checks, so the control interface can read back a record that is then
    // refused.
    mc.lastTime = record;
    // Callers use mc.movie without a test of their own once this function has returned true.
    if (!mc.movie || record.scale <= 0) return false;
    if (record.base != reinterpret_cast<QTTimeBase>(&mc.movie->timeBase)) {
        NoteMisuse("a time record whose base is not the controller's movie's");
        return false;
    }
    // The two halves form one signed 64-bit number: hi 1 and lo 0 make 4294967296, and a negative
    // hi makes a negative time, which Pinned later raises to 0.
    uint64_t bits = (static_cast<uint64_t>(static_cast<uint32_t>(record.hi)) << 32) | record.lo;
    time = Rescale(static_cast<int64_t>(bits), record.scale, mc.movie->scale);
    return true;
}

// Movie units per frame of the first enabled video track, 0 without one.
int64_t FrameLength(const Movie &movie) {
    for (const auto &track : movie.tracks) {
        if (!track->enabled || track->media.type != kQTVideoMediaType) continue;
        // A segment may have no footage or footage without frames. If no segment of a track has
        // any, the loop goes on to the next enabled video track. A frame of 40 at scale 600 is 80
        // units in a movie of scale 1200.
        for (const Segment &s : track->content)
            if (s.footage && s.footage->frameDuration > 0) return Rescale(s.footage->frameDuration, s.footage->scale, movie.scale);
    }
    return 0;
}

// A get action's variable, at params; a call planned to leave it writes
// nothing there.
template <typename T>
intptr_t Fill(Call &c, T value) {
    // The type T decides how many bytes are written at params, so it must match the variable the
    // action expects.
    T *variable = c.output<T>(2);
    if (!variable) return kQTParamErr;
    std::memcpy(variable, &value, sizeof value);
    return kQTNoErr;
}

// One byte is written, and true need not read as 1, so a caller has to compare it with 0.
intptr_t FillBoolean(Call &c, bool value) { return Fill(c, value ? TrueByte() : uint8_t(0)); }

intptr_t MCDoAction(Call &c) {
    Controller *mc = c.controller(0);
    int16_t action = c.i16(1);
    void *params = c.pointer<void>(2);
    if (!mc) return kQTParamErr;
    // Noted before the switch, so refused and unknown actions can be read back too. The raw
    // argument is kept because its meaning depends on the action: the address of a record, the
    // address of a variable to fill, or a plain number.
    mc->lastAction = action;
    mc->lastActionParams = c.raw(2);
    int64_t time = 0;
    switch (action) {
        case mcActionGoToTime:
            if (!TimeOf(*mc, params, time)) return c.failWith();
            mc->movie->time = Pinned(*mc->movie, time);
            return kQTNoErr;
        case mcActionSetVolume:
            mc->volume = static_cast<int16_t>(c.raw(2));  // the number in params, as the controller reads it
            return kQTNoErr;
        case mcActionGetVolume:
            return Fill(c, mc->volume);
        case mcActionStep:
            mc->lastStep = static_cast<int32_t>(c.raw(2));
            if (mc->movie)
                mc->movie->time = Pinned(*mc->movie, mc->movie->time + int64_t(mc->lastStep) * FrameLength(*mc->movie));
            return kQTNoErr;
        case mcActionSetLooping:
            // The flag travels in the pointer argument itself, which is never followed: anything
            // but 0 is true.
            mc->looping = params != nullptr;
            return kQTNoErr;
        case mcActionGetLooping:
            return FillBoolean(c, mc->looping);
        case mcActionSetLoopIsPalindrome:
            mc->palindrome = params != nullptr;
            return kQTNoErr;
        case mcActionGetLoopIsPalindrome:
            return FillBoolean(c, mc->palindrome);
        case mcActionSetGrowBoxBounds:
            if (!params) return c.failWith();
            std::memcpy(&mc->growBox, params, sizeof mc->growBox);
            return kQTNoErr;
        case mcActionSetSelectionBegin:
            if (!TimeOf(*mc, params, time)) return c.failWith();
            mc->movie->selectionStart = Pinned(*mc->movie, time);
            return kQTNoErr;
        case mcActionSetSelectionDuration:
            if (!TimeOf(*mc, params, time)) return c.failWith();
            // Not pinned here, unlike the start; Selection cuts the end to the movie's duration
            // when the range is used.
            mc->movie->selectionDuration = static_cast<TimeValue>(time);
            return kQTNoErr;
        case mcActionSetKeysEnabled:
            mc->keysEnabled = params != nullptr;
            return kQTNoErr;
        case mcActionGetKeysEnabled:
            return FillBoolean(c, mc->keysEnabled);
        case mcActionSetPlaySelection:
            mc->playSelection = params != nullptr;
            return kQTNoErr;
        case mcActionGetPlaySelection:
            return FillBoolean(c, mc->playSelection);
        default:
            return kQTNoErr;  // actions this controller does not know are ignored
    }
}

intptr_t MCGetIndMovie(Call &c) {
    Controller *mc = c.controller(0);
    int16_t index = c.i16(1);
    // A controller has a single movie, at index 0; any other index gives no movie and sets no
    // error.
    if (!mc || index != 0) return 0;
    return reinterpret_cast<intptr_t>(mc->movie);
}

intptr_t MCMovieChanged(Call &c) {
    Controller *mc = c.controller(0);
    Movie *m = c.movie(1);
    if (!mc || !m) return kQTParamErr;
    if (m != mc->movie) return c.failWith();
    mc->movieChanged++;
    return kQTNoErr;
}

intptr_t MCGetCurrentTime(Call &c) {
    Controller *mc = c.controller(0);
    TimeScale *scale = c.output<TimeScale>(1);
    if (!mc) return 0;
    // The result is a time, not an error code, so a controller without a movie returns 0 and
    // leaves the error for GetMoviesError.
    if (!mc->movie) return c.fail();
    if (scale) *scale = mc->movie->scale;
    return mc->movie->time;
}

intptr_t MCEnableEditing(Call &c) {
    Controller *mc = c.controller(0);
    bool editing = c.boolean(1);
    if (!mc) return kQTParamErr;
    mc->editing = editing;
    return kQTNoErr;
}

// The movie's selection within its duration; false when editing is off or
// nothing is selected.
bool Selection(const Controller &mc, TimeValue &from, TimeValue &to) {
    // On this return from and to are not written, so callers may rely on them only after true.
    if (!mc.editing || !mc.movie) return false;
    const Movie &m = *mc.movie;
    from = Pinned(m, m.selectionStart);
    // Added in 64 bits, then pinned: a start of 500 and a duration of 300 in a movie of 600 select
    // 500 to 600. A negative duration puts the end at or before the start and so selects nothing.
    to = Pinned(m, int64_t(m.selectionStart) + m.selectionDuration);
    return to > from;
}

void SelectAt(Movie &m, TimeValue at, TimeValue duration) {
    m.selectionStart = at;
    m.selectionDuration = duration;
    m.time = at;
}

intptr_t MCCut(Call &c) {
    Controller *mc = c.controller(0);
    TimeValue from, to;
    if (!mc || !Selection(*mc, from, to)) return 0;
    SaveUndo(*mc);
    // The excerpt has to be taken before RemoveRange drops the same range. It goes back to the
    // caller; nothing here puts it on the scrap.
    Movie *cut = Excerpt(*mc->movie, from, to - from);
    RemoveRange(*mc->movie, from, to - from);
    SelectAt(*mc->movie, from, 0);
    return reinterpret_cast<intptr_t>(cut);
}

intptr_t MCCopy(Call &c) {
    Controller *mc = c.controller(0);
    TimeValue from, to;
    // Copying leaves the movie as it is, so no undo state is saved and an earlier one stays
    // available.
    if (!mc || !Selection(*mc, from, to)) return 0;
    return reinterpret_cast<intptr_t>(Excerpt(*mc->movie, from, to - from));
}

// Replaces the selection with the movie given, or with the scrap's.
intptr_t MCPaste(Call &c) {
    Controller *mc = c.controller(0);
    // Null is a valid argument meaning the scrap, so it must not reach c.movie, which would treat
    // it as an error. A handle that is given but not live fails on the next line.
    Movie *given = c.raw(1) ? c.movie(1) : nullptr;
    if (!mc || (c.raw(1) && !given)) return kQTParamErr;
    if (!mc->editing || !mc->movie) return kQTNoErr;
    const Movie *source = given ? given : ScrapMovie();
    if (!source) return kQTNoErr;
    mc->pasteCount++;
    mc->pastedBox = source->box;
    Movie &m = *mc->movie;
    TimeValue from, to;
    // With nothing selected both ends become the selection's start, which makes this a plain
    // insertion: RemoveRange is skipped.
    if (!Selection(*mc, from, to)) from = to = Pinned(m, m.selectionStart);
    SaveUndo(*mc);
    if (to > from) RemoveRange(m, from, to - from);
    InsertMovie(m, from, *source);
    // The pasted part becomes the selection, its length converted to this movie's scale: 1200
    // units at 600 select 2000 at 1000.
    SelectAt(m, from, Rescale(MovieDuration(*source), source->scale, m.scale));
    return kQTNoErr;
}

intptr_t MCClear(Call &c) {
    Controller *mc = c.controller(0);
    TimeValue from, to;
    if (!mc) return kQTParamErr;
    // Nothing selected is a success, and the saved undo state is not replaced.
    if (!Selection(*mc, from, to)) return kQTNoErr;
    SaveUndo(*mc);
    RemoveRange(*mc->movie, from, to - from);
    SelectAt(*mc->movie, from, 0);
    return kQTNoErr;
}

intptr_t MCUndo(Call &c) {
    Controller *mc = c.controller(0);
    if (!mc) return kQTParamErr;
    // With editing off the call succeeds without undoing anything.
    if (mc->editing) Undo(*mc);
    return kQTNoErr;
}

int32_t InfoOf(const Controller &mc) {
    // Starts from the flags set through the control interface; the code below only adds bits, so
    // it cannot clear one set there.
    int32_t flags = mc.extraInfo;
    TimeValue from, to;
    if (mc.editing) flags |= mcInfoEditingEnabled;
    if (mc.editing && mc.undo.available) flags |= mcInfoUndoAvailable;
    if (Selection(mc, from, to)) flags |= mcInfoCutAvailable | mcInfoCopyAvailable | mcInfoClearAvailable;
    if (mc.editing && ScrapMovie()) flags |= mcInfoPasteAvailable;
    if (mc.looping) flags |= mcInfoIsLooping;
    if (mc.palindrome) flags |= mcInfoIsInPalindrome;
    if (mc.movie) {
        // Any rate but 0 counts as playing, backwards included. The sound flag below looks at
        // disabled tracks as well, unlike FrameLength.
        if (mc.movie->rate != 0) flags |= mcInfoIsPlaying;
        for (const auto &track : mc.movie->tracks)
            if (track->media.type == kQTSoundMediaType) flags |= mcInfoHasSound;
    }
    return flags;
}

intptr_t MCGetControllerInfo(Call &c) {
    Controller *mc = c.controller(0);
    int32_t *flags = c.output<int32_t>(1);
    if (!mc) return kQTParamErr;
    if (!flags) return c.failWith();
    *flags = InfoOf(*mc);
    return kQTNoErr;
}

}  // namespace

const std::vector<Row> &ControllerRows() {
    // Built on the first call and kept, so the reference stays valid. The fourth column is false
    // for the calls that return a movie or a time, where a 0 is not a success code.
    static const std::vector<Row> rows = {
        {kQTMCDoAction, "MCDoAction", 3, true, &MCDoAction},
        {kQTMCGetIndMovie, "MCGetIndMovie", 2, false, &MCGetIndMovie},
        {kQTMCMovieChanged, "MCMovieChanged", 2, true, &MCMovieChanged},
        {kQTMCGetCurrentTime, "MCGetCurrentTime", 2, false, &MCGetCurrentTime},
        {kQTMCEnableEditing, "MCEnableEditing", 2, true, &MCEnableEditing},
        {kQTMCCut, "MCCut", 1, false, &MCCut},
        {kQTMCCopy, "MCCopy", 1, false, &MCCopy},
        {kQTMCPaste, "MCPaste", 2, true, &MCPaste},
        {kQTMCClear, "MCClear", 1, true, &MCClear},
        {kQTMCUndo, "MCUndo", 1, true, &MCUndo},
        {kQTMCGetControllerInfo, "MCGetControllerInfo", 2, true, &MCGetControllerInfo},
    };
    return rows;
}

}  // namespace qtmodel
