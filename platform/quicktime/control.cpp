// The control interface for tests: building movies, reading and setting the
// model's state, planned failures, the call log and the misuses.
#include <type_traits>

#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// Backs a table of function pointers, kControl, that a test fetches through the one exported
// function and then drives the model with. The handles passed in and out are the addresses of
// model objects, cast, so nearly every entry that takes one checks it against the live objects
// before using it. Bad arguments are recorded with NoteMisuse and answered with null, 0 or nothing
// done. Get and Set both find their field through VisitField; the planned failures, the call
// counts and the log belong to the dispatcher and are only forwarded here.
void Reset() {
    DisposeAll();
    ResetDispatch();
}

// The scale must be positive because AddTrackControl and the controller calls convert times to and
// from it. The box is taken unchecked.
QTMovie NewMovieControl(TimeScale scale, QTRect box) {
    if (scale <= 0) {
        NoteMisuse("NewMovie with a time scale of " + std::to_string(scale));
        return nullptr;
    }
    return reinterpret_cast<QTMovie>(NewMovie(scale, box));
}

QTTrack AddTrackControl(QTMovie handle, const QTStandInTrackSpec *spec) {
    Movie *movie = reinterpret_cast<Movie *>(handle);
    // The tests run left to right, so spec is read only once it is known not to be null, and
    // nothing is built before all of them pass.
    if (!IsLive(movie, Kind::Movie) || !spec || spec->mediaScale <= 0 || spec->mediaDuration < 0 ||
        spec->frameDuration < 0) {
        NoteMisuse("AddTrack with a dead movie or a bad track");
        return nullptr;
    }
    auto footage = std::make_shared<Footage>();
    footage->scale = spec->mediaScale;
    footage->frameDuration = spec->frameDuration;
    // Rounded up so that a shorter last frame still counts: a duration of 1000 with frames of 300
    // gives (1000 + 299) / 300 = 4. The sum is made in 64 bits so that it cannot overflow, and a
    // frame duration of 0 means footage without frames, not a division by zero.
    footage->frameCount =
        spec->frameDuration > 0 ? (int64_t(spec->mediaDuration) + spec->frameDuration - 1) / spec->frameDuration : 0;
    footage->firstTag = spec->firstTag;
    Timeline content;
    Segment run;
    run.footage = footage;
    run.footageLength = spec->mediaDuration;
    // The run holds two lengths: footageLength in media units and length in movie units. A media
    // of 1200 units at 600 per second fills 2000 units of a movie at 1000.
    run.length = Rescale(spec->mediaDuration, spec->mediaScale, movie->scale);
    // A media of length 0 leaves the content without a segment, but the track is still added.
    if (run.length > 0) content.push_back(run);
    Media media;
    media.type = spec->mediaType;
    media.scale = spec->mediaScale;
    // The spec's flag is inverted: left at 0, the media gets its handler.
    media.hasHandler = spec->noHandler == 0;
    return reinterpret_cast<QTTrack>(AddTrack(movie, media, content));
}

// A null movie is accepted and gives a controller without one, a state the controller's calls test
// for; only a handle that is not null has to be live.
QTMovieController NewControllerControl(QTMovie handle) {
    Movie *movie = reinterpret_cast<Movie *>(handle);
    if (movie && !IsLive(movie, Kind::Movie)) {
        NoteMisuse("NewController of a dead movie");
        return nullptr;
    }
    return reinterpret_cast<QTMovieController>(NewController(movie));
}

void DisposeControllerControl(QTMovieController handle) {
    Controller *controller = reinterpret_cast<Controller *>(handle);
    if (!IsLive(controller, Kind::Controller)) {
        NoteMisuse("DisposeController of a dead controller");
        return;
    }
    DisposeController(controller);
}

// One place that names where each field lives; Get and Set both use it.
template <typename Visit>
bool VisitField(void *handle, int32_t field, Visit visit) {
    Kind kind;
    // The casts below are unchecked, so the kind found here is what makes them valid. The visitor
    // then receives the field itself by reference, in its own type. False means either an unknown
    // handle or a field its kind does not have.
    if (!KindOf(handle, kind)) return false;
    switch (kind) {
        case Kind::Movie: {
            Movie &m = *static_cast<Movie *>(handle);
            // One field number can name different members by kind: kQTFieldVolume is the preferred
            // volume here, but the plain volume of a track or a controller.
            switch (field) {
                case kQTFieldCreationTime: return visit(m.created);
                case kQTFieldModificationTime: return visit(m.modified);
                case kQTFieldTime: return visit(m.time);
                case kQTFieldSelectionStart: return visit(m.selectionStart);
                case kQTFieldSelectionDuration: return visit(m.selectionDuration);
                case kQTFieldVolume: return visit(m.preferredVolume);
            }
            return false;
        }
        case Kind::Track: {
            Track &t = *static_cast<Track *>(handle);
            switch (field) {
                case kQTFieldCreationTime: return visit(t.created);
                case kQTFieldModificationTime: return visit(t.modified);
                case kQTFieldUsage: return visit(t.usage);
                case kQTFieldHasMedia: return visit(t.hasMedia);
                case kQTFieldVolume: return visit(t.volume);
            }
            return false;
        }
        case Kind::Media: {
            Media &m = *static_cast<Media *>(handle);
            switch (field) {
                case kQTFieldCreationTime: return visit(m.created);
                case kQTFieldModificationTime: return visit(m.modified);
                case kQTFieldMediaType: return visit(m.type);
            }
            return false;
        }
        case Kind::Handler: {
            MediaHandler &h = *static_cast<MediaHandler *>(handle);
            switch (field) {
                case kQTFieldHandlerVolume: return visit(h.volume);
                case kQTFieldBass: return visit(h.bass);
                case kQTFieldTreble: return visit(h.treble);
                case kQTFieldBalance: return visit(h.balance);
            }
            return false;
        }
        case Kind::Controller: {
            Controller &c = *static_cast<Controller *>(handle);
            switch (field) {
                case kQTFieldVolume: return visit(c.volume);
                case kQTFieldEditing: return visit(c.editing);
                case kQTFieldLooping: return visit(c.looping);
                case kQTFieldPalindrome: return visit(c.palindrome);
                case kQTFieldKeysEnabled: return visit(c.keysEnabled);
                case kQTFieldPlaySelection: return visit(c.playSelection);
                case kQTFieldGrowBoxTop: return visit(c.growBox.top);
                case kQTFieldGrowBoxLeft: return visit(c.growBox.left);
                case kQTFieldGrowBoxBottom: return visit(c.growBox.bottom);
                case kQTFieldGrowBoxRight: return visit(c.growBox.right);
                case kQTFieldMovieChangedCount: return visit(c.movieChanged);
                case kQTFieldLastTimeLo: return visit(c.lastTime.lo);
                case kQTFieldLastTimeHi: return visit(c.lastTime.hi);
                case kQTFieldLastTimeScale: return visit(c.lastTime.scale);
                case kQTFieldLastTimeBase: {
                    // A pointer cannot go through the visitors' static_cast to or from an integer,
                    // so they work on an integer copy. Writing it back is what makes Set take
                    // effect; after Get it stores the same value again.
                    intptr_t base = reinterpret_cast<intptr_t>(c.lastTime.base);
                    bool ok = visit(base);
                    c.lastTime.base = reinterpret_cast<QTTimeBase>(base);
                    return ok;
                }
                case kQTFieldLastStep: return visit(c.lastStep);
                case kQTFieldLastAction: return visit(c.lastAction);
                case kQTFieldLastActionParams: return visit(c.lastActionParams);
                case kQTFieldPasteCount: return visit(c.pasteCount);
                case kQTFieldPastedBoxTop: return visit(c.pastedBox.top);
                case kQTFieldPastedBoxLeft: return visit(c.pastedBox.left);
                case kQTFieldPastedBoxBottom: return visit(c.pastedBox.bottom);
                case kQTFieldPastedBoxRight: return visit(c.pastedBox.right);
                case kQTFieldExtraInfoFlags: return visit(c.extraInfo);
            }
            return false;
        }
        case Kind::Picture: {
            Picture &p = *static_cast<Picture *>(handle);
            switch (field) {
                case kQTFieldPictureTag: return visit(p.tag);
                case kQTFieldPictureWidth: return visit(p.width);
                case kQTFieldPictureHeight: return visit(p.height);
            }
            return false;
        }
        // A time base is a known kind with no field to read or set, so asking for one counts as a
        // misuse.
        case Kind::TimeBase:
            return false;
    }
    return false;
}

// The const_cast lets reading share VisitField with writing; this visitor only reads the slot. A
// failed Get returns 0, which a field may also hold, so only the misuse list tells the two apart.
int64_t Get(const void *handle, int32_t field) {
    int64_t value = 0;
    bool ok = VisitField(const_cast<void *>(handle), field, [&](auto &slot) {
        value = static_cast<int64_t>(slot);
        return true;
    });
    if (!ok) NoteMisuse("Get of field " + std::to_string(field) + " from a handle without it");
    return value;
}

void Set(void *handle, int32_t field, int64_t value) {
    bool ok = VisitField(handle, field, [&](auto &slot) {
        // The value is converted to the field's own type without a range check: a 16-bit field
        // given 65536 holds 0, and a bool becomes true for anything but 0. The reference has to be
        // stripped from the type, or the cast would ask for a reference to an int64_t.
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(value);
        return true;
    });
    if (!ok) NoteMisuse("Set of field " + std::to_string(field) + " on a handle without it");
}

QTMovie ScrapMovieControl() { return reinterpret_cast<QTMovie>(ScrapMovie()); }

// An unknown kind counts as 0 and is not noted as a misuse.
int32_t LiveCount(int32_t kind) {
    switch (kind) {
        case kQTStandInMovies: return LiveMovies();
        case kQTStandInControllers: return LiveControllers();
        case kQTStandInPictures: return LivePictures();
    }
    return 0;
}

// The two planners differ only in the last argument, doTheWork: false here, true for ReportError.
void FailCall(uint32_t selector, int32_t n, int32_t error) { PlanFailure(selector, n, error, false); }
void ReportError(uint32_t selector, int32_t n, int32_t error) { PlanFailure(selector, n, error, true); }

int32_t LogSize() { return static_cast<int32_t>(CallLog().size()); }

// The pointer leads into the log's vector, so it holds only until the log grows or is cleared;
// copy the entry to keep it longer.
const QTStandInCall *LogEntry(int32_t index) {
    if (index < 0 || index >= LogSize()) return nullptr;
    return &CallLog()[static_cast<size_t>(index)];
}

int32_t MisuseCount() { return static_cast<int32_t>(Misuses().size()); }

// An index out of range gives an empty text, not null, so the result can be printed as it is. The
// text belongs to the misuse list.
const char *Misuse(int32_t index) {
    if (index < 0 || index >= MisuseCount()) return "";
    return Misuses()[static_cast<size_t>(index)].c_str();
}

// The entries are matched to the struct by position alone. Several share a signature, such as
// FailCall and ReportError or LogSize and MisuseCount, so swapping them would still compile.
const QTStandInControl kControl = {
    QT_STANDIN_CONTROL_VERSION,
    &Reset,
    &NewMovieControl,
    &AddTrackControl,
    &NewControllerControl,
    &DisposeControllerControl,
    &Get,
    &Set,
    &ScrapMovieControl,
    &LiveCount,
    &FailCall,
    &ReportError,
    &CallsOf,
    &LogSize,
    &LogEntry,
    &ClearCallLog,
    &MisuseCount,
    &Misuse,
    &ClearMisuses,
    &RecordCalls,
    &PlanUnfilledOutputs,
};

}  // namespace

}  // namespace qtmodel

// C linkage keeps the exported name unmangled, so it can be looked up by that name. The table is
// static: the caller must not free it, nor use it after the module is unloaded.
extern "C" KAPREL_QT_EXPORT const QTStandInControl *KaprelQuickTimeStandInControl(void) {
    return &qtmodel::kControl;
}
