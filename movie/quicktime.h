// QuickTime as KaprelMovie reaches it: bound at the first call, then each
// function one call of the module's dispatcher. Until the module is bound
// every call does nothing: handles and values come back null or 0, error
// codes kQTUnknownSelectorErr (-2095).
#pragma once

#include <cstdint>

#include "contracts/quicktime_dispatch.h"
#include "platform/win32/win32.h"

namespace qt {

// What binding found: the dispatcher. A module the library loaded itself
// keeps that one reference until the process ends: it is never freed while
// Windows unloads the library, under its loader lock.
struct Binding {
    // Stays null until a bind succeeds, which is how Bind tells bound from unbound. A failed bind
    // leaves it null, so the next call searches for the module again and can still succeed later.
    QTDispatcher dispatcher = nullptr;
};

// Binds if not yet bound: the module already loaded in the process (at its
// full path, its extra reference released again), else the system
// directory's. True once bound.
bool Bind(Binding &binding);
// One call through the binding, bound first if need be; `unbound` when
// QuickTime cannot be had.
intptr_t Dispatch(Binding &binding, uint32_t selector, const intptr_t *args, int32_t argc, intptr_t unbound);

// The library's own binding, kept for its life.
Binding &LibraryBinding();

// Arguments widened as the dispatcher takes them.
inline intptr_t Widen(int8_t v) { return v; }
// Sign-extended, so a negative volume, balance or layer reaches the dispatcher as the same
// negative number.
inline intptr_t Widen(int16_t v) { return v; }
inline intptr_t Widen(int32_t v) { return v; }
// Goes through uintptr_t so that a wider intptr_t is filled with zeros: 0x80000000 stays
// 2147483648 there and does not turn into a negative number.
inline intptr_t Widen(uint32_t v) { return static_cast<intptr_t>(static_cast<uintptr_t>(v)); }
inline intptr_t Widen(bool v) { return v ? 1 : 0; }
// Takes handles as well as plain and const pointers. The address itself is passed, so what it
// points to must live until the call returns.
template <typename T>
inline intptr_t Widen(T *p) {
    return reinterpret_cast<intptr_t>(p);
}

// Widens each argument into one array slot, in the order given, and sends the array through the
// library's binding. `unbound` comes back unchanged when binding fails, so each wrapper picks a
// value its own callers read as failure or as nothing.
template <typename... A>
intptr_t Invoke(intptr_t unbound, uint32_t selector, A... args) {
    // The extra slot keeps the array legal for a call without arguments, such as GetMoviesError.
    // It is zero and is not counted in argc.
    const intptr_t list[sizeof...(A) + 1] = {Widen(args)...};
    return Dispatch(LibraryBinding(), selector, list, static_cast<int32_t>(sizeof...(A)), unbound);
}

// Calls a component through the one selector kQTCallComponent, with the instance and the
// component's own selector ahead of the arguments. MCDoAction(mc, action, params) thus sends four
// values: mc, kQTMCDoAction, action, params. Unbound it gives an error code, so wrappers that
// return a movie or a time call Invoke with kNone instead.
template <typename... A>
intptr_t Component(void *instance, uint32_t componentSelector, A... args) {
    return Invoke(kQTUnknownSelectorErr, kQTCallComponent, instance, componentSelector, args...);
}

// Results narrowed back to their declared types.
inline int32_t Int32(intptr_t r) { return static_cast<int32_t>(r); }
// Used for creation and modification times: a value above 0x7FFFFFFF would turn negative through
// Int32.
inline uint32_t UInt32(intptr_t r) { return static_cast<uint32_t>(r); }
// Keeps the low 16 bits and reads them as signed. An error of -2095 comes out right whether the
// word holds -2095 or just 0xF7D1.
inline int16_t Int16(intptr_t r) { return static_cast<int16_t>(r); }
// Tests the whole word, so a bit set above the low byte counts as true too.
inline bool Boolean(intptr_t r) { return r != 0; }
// A result of 0 becomes a null handle, which is why the wrappers returning handles pass kNone.
template <typename H>
inline H Handle(intptr_t r) {
    return reinterpret_cast<H>(r);
}

// For results that are values or handles. A caller cannot tell this 0 from a real one, so a time
// scale must be checked before dividing by it.
constexpr intptr_t kNone = 0;
// For results that are error codes: 0 there means success, so an unbound call must not return it.
constexpr intptr_t kNotBound = kQTUnknownSelectorErr;

// --- Movie Toolbox ---------------------------------------------------------

inline TimeScale GetMovieTimeScale(QTMovie m) { return Int32(Invoke(kNone, kQTGetMovieTimeScale, m)); }
// Returns the time in units of the movie's time scale. `now` may be null when the full record is
// not wanted; unbound, it is left as it was.
inline TimeValue GetMovieTime(QTMovie m, QTTimeRecord *now) { return Int32(Invoke(kNone, kQTGetMovieTime, m, now)); }
// `t` counts units of the movie's time scale: with a scale of 600, 1200 is two seconds in.
inline void SetMovieTimeValue(QTMovie m, TimeValue t) { Invoke(kNone, kQTSetMovieTimeValue, m, t); }
inline TimeValue GetMovieDuration(QTMovie m) { return Int32(Invoke(kNone, kQTGetMovieDuration, m)); }
// The time base belongs to the movie, so callers do not dispose of it, and it must not outlive the
// movie.
inline QTTimeBase GetMovieTimeBase(QTMovie m) { return Handle<QTTimeBase>(Invoke(kNone, kQTGetMovieTimeBase, m)); }
inline void GoToBeginningOfMovie(QTMovie m) { Invoke(kNone, kQTGoToBeginningOfMovie, m); }
inline void GoToEndOfMovie(QTMovie m) { Invoke(kNone, kQTGoToEndOfMovie, m); }
inline TimeValue GetMoviePosterTime(QTMovie m) { return Int32(Invoke(kNone, kQTGetMoviePosterTime, m)); }
inline void SetMoviePosterTime(QTMovie m, TimeValue t) { Invoke(kNone, kQTSetMoviePosterTime, m, t); }
inline void SetMovieSelection(QTMovie m, TimeValue start, TimeValue duration) {
    Invoke(kNone, kQTSetMovieSelection, m, start, duration);
}
// A 16.16 number: 0x00010000 is normal speed, 0 stopped, and a negative rate plays backwards.
// Unbound it reads as stopped.
inline Fixed GetMovieRate(QTMovie m) { return Int32(Invoke(kNone, kQTGetMovieRate, m)); }
inline void SetMovieRate(QTMovie m, Fixed rate) { Invoke(kNone, kQTSetMovieRate, m, rate); }
inline Fixed GetMoviePreferredRate(QTMovie m) { return Int32(Invoke(kNone, kQTGetMoviePreferredRate, m)); }
inline void SetMoviePreferredRate(QTMovie m, Fixed rate) { Invoke(kNone, kQTSetMoviePreferredRate, m, rate); }
// An 8.8 number in which 256 is full volume.
inline int16_t GetMoviePreferredVolume(QTMovie m) { return Int16(Invoke(kNone, kQTGetMoviePreferredVolume, m)); }
inline void SetMoviePreferredVolume(QTMovie m, int16_t v) { Invoke(kNone, kQTSetMoviePreferredVolume, m, v); }
// Nothing is written to `box` when unbound, so callers need to give it a value first.
inline void GetMovieBox(QTMovie m, QTRect *box) { Invoke(kNone, kQTGetMovieBox, m, box); }
inline void SetMovieBox(QTMovie m, const QTRect *box) { Invoke(kNone, kQTSetMovieBox, m, box); }
inline uint32_t GetMovieCreationTime(QTMovie m) { return UInt32(Invoke(kNone, kQTGetMovieCreationTime, m)); }
inline uint32_t GetMovieModificationTime(QTMovie m) { return UInt32(Invoke(kNone, kQTGetMovieModificationTime, m)); }
inline int32_t GetMovieTrackCount(QTMovie m) { return Int32(Invoke(kNone, kQTGetMovieTrackCount, m)); }
// Tracks are numbered from 1 up to and including GetMovieTrackCount. Unbound, that count is 0 and
// such a loop does not run.
inline QTTrack GetMovieIndTrack(QTMovie m, int32_t index) {
    return Handle<QTTrack>(Invoke(kNone, kQTGetMovieIndTrack, m, index));
}
// Gives a new picture, which its receiver releases with KillPicture, or null.
inline QTPicHandle GetMoviePict(QTMovie m, TimeValue t) { return Handle<QTPicHandle>(Invoke(kNone, kQTGetMoviePict, m, t)); }
inline OSErr PutMovieOnScrap(QTMovie m, int32_t flags) { return Int16(Invoke(kNotBound, kQTPutMovieOnScrap, m, flags)); }
// The new movie belongs to the caller, who ends it with DisposeMovie.
inline QTMovie NewMovieFromScrap(int32_t flags) { return Handle<QTMovie>(Invoke(kNone, kQTNewMovieFromScrap, flags)); }
// Tracks, media and handlers obtained from the movie are invalid after this as well.
inline void DisposeMovie(QTMovie m) { Invoke(kNone, kQTDisposeMovie, m); }
// Tells why a call that returns a handle gave null. Read it straight after that call, since a
// later Movie Toolbox call can replace it.
inline OSErr GetMoviesError() { return Int16(Invoke(kNotBound, kQTGetMoviesError)); }

// --- tracks and media --------------------------------------------------------

inline int16_t GetTrackVolume(QTTrack t) { return Int16(Invoke(kNone, kQTGetTrackVolume, t)); }
inline void SetTrackVolume(QTTrack t, int16_t v) { Invoke(kNone, kQTSetTrackVolume, t, v); }
inline uint32_t GetTrackCreationTime(QTTrack t) { return UInt32(Invoke(kNone, kQTGetTrackCreationTime, t)); }
inline uint32_t GetTrackModificationTime(QTTrack t) { return UInt32(Invoke(kNone, kQTGetTrackModificationTime, t)); }
inline bool GetTrackEnabled(QTTrack t) { return Boolean(Invoke(kNone, kQTGetTrackEnabled, t)); }
inline void SetTrackEnabled(QTTrack t, bool enabled) { Invoke(kNone, kQTSetTrackEnabled, t, enabled); }
inline void SetTrackUsage(QTTrack t, int32_t usage) { Invoke(kNone, kQTSetTrackUsage, t, usage); }
// In units of the movie's time scale, as the track's offset is, and not the media's.
inline TimeValue GetTrackDuration(QTTrack t) { return Int32(Invoke(kNone, kQTGetTrackDuration, t)); }
inline TimeValue GetTrackOffset(QTTrack t) { return Int32(Invoke(kNone, kQTGetTrackOffset, t)); }
inline void SetTrackOffset(QTTrack t, TimeValue offset) { Invoke(kNone, kQTSetTrackOffset, t, offset); }
inline int16_t GetTrackLayer(QTTrack t) { return Int16(Invoke(kNone, kQTGetTrackLayer, t)); }
inline void SetTrackLayer(QTTrack t, int16_t layer) { Invoke(kNone, kQTSetTrackLayer, t, layer); }
inline QTMedia GetTrackMedia(QTTrack t) { return Handle<QTMedia>(Invoke(kNone, kQTGetTrackMedia, t)); }
inline uint32_t GetMediaCreationTime(QTMedia m) { return UInt32(Invoke(kNone, kQTGetMediaCreationTime, m)); }
inline uint32_t GetMediaModificationTime(QTMedia m) { return UInt32(Invoke(kNone, kQTGetMediaModificationTime, m)); }
inline TimeScale GetMediaTimeScale(QTMedia m) { return Int32(Invoke(kNone, kQTGetMediaTimeScale, m)); }
inline void SetMediaTimeScale(QTMedia m, TimeScale scale) { Invoke(kNone, kQTSetMediaTimeScale, m, scale); }
// In units of the media's own time scale: at 44100, 88200 is two seconds. Convert with
// GetMediaTimeScale, not with the movie's scale.
inline TimeValue GetMediaDuration(QTMedia m) { return Int32(Invoke(kNone, kQTGetMediaDuration, m)); }
// `creatorName` receives a Pascal string, so it needs room for 256 bytes. Unbound, all three
// outputs stay as they were.
inline void GetMediaHandlerDescription(QTMedia m, OSType *type, uint8_t *creatorName, OSType *manufacturer) {
    Invoke(kNone, kQTGetMediaHandlerDescription, m, type, creatorName, manufacturer);
}
inline QTMediaHandler GetMediaHandler(QTMedia m) { return Handle<QTMediaHandler>(Invoke(kNone, kQTGetMediaHandler, m)); }

// --- media handler -------------------------------------------------------------

inline ComponentResult MediaGSetVolume(QTMediaHandler h, int16_t volume) {
    return Int32(Component(h, kQTMediaGSetVolume, volume));
}
// The result is an error code and the volume comes through the pointer, which is left alone when
// unbound.
inline ComponentResult MediaGetEffectiveVolume(QTMediaHandler h, int16_t *volume) {
    return Int32(Component(h, kQTMediaGetEffectiveVolume, volume));
}
inline ComponentResult MediaGetSoundBalance(QTMediaHandler h, int16_t *balance) {
    return Int32(Component(h, kQTMediaGetSoundBalance, balance));
}
inline ComponentResult MediaSetSoundBalance(QTMediaHandler h, int16_t balance) {
    return Int32(Component(h, kQTMediaSetSoundBalance, balance));
}
inline ComponentResult MediaGetSoundBassAndTreble(QTMediaHandler h, int16_t *bass, int16_t *treble) {
    return Int32(Component(h, kQTMediaGetSoundBassAndTreble, bass, treble));
}
// Sets both values at once. To change one of them, read the pair first and hand the other back.
inline ComponentResult MediaSetSoundBassAndTreble(QTMediaHandler h, int16_t bass, int16_t treble) {
    return Int32(Component(h, kQTMediaSetSoundBassAndTreble, bass, treble));
}

// --- movie controller -----------------------------------------------------------

inline ComponentResult MCDoAction(QTMovieController mc, int16_t action, void *params) {
    return Int32(Component(mc, kQTMCDoAction, action, params));
}
inline QTMovie MCGetIndMovie(QTMovieController mc, int16_t index) {
    // A component call whose result is the movie: null when unbound.
    return Handle<QTMovie>(Invoke(kNone, kQTCallComponent, mc, uint32_t(kQTMCGetIndMovie), index));
}
// Needed after a movie is changed directly and not through its controller, which otherwise goes on
// showing the old state.
inline ComponentResult MCMovieChanged(QTMovieController mc, QTMovie m) { return Int32(Component(mc, kQTMCMovieChanged, m)); }
// The time is the result and its scale comes through the pointer. Unbound, the result is 0 and
// `scale` keeps its value, so callers set it beforehand, as PlayerPosition does with 1000.
inline TimeValue MCGetCurrentTime(QTMovieController mc, TimeScale *scale) {
    return Int32(Invoke(kNone, kQTCallComponent, mc, uint32_t(kQTMCGetCurrentTime), scale));
}
inline ComponentResult MCEnableEditing(QTMovieController mc, bool enabled) {
    return Int32(Component(mc, kQTMCEnableEditing, enabled));
}
// The cut part comes back as a new movie that the caller must dispose of; null when there is none.
inline QTMovie MCCut(QTMovieController mc) { return Handle<QTMovie>(Invoke(kNone, kQTCallComponent, mc, uint32_t(kQTMCCut))); }
inline QTMovie MCCopy(QTMovieController mc) { return Handle<QTMovie>(Invoke(kNone, kQTCallComponent, mc, uint32_t(kQTMCCopy))); }
// `m` stays the caller's to dispose of. With null the controller takes the movie from the scrap.
inline ComponentResult MCPaste(QTMovieController mc, QTMovie m) { return Int32(Component(mc, kQTMCPaste, m)); }
inline ComponentResult MCClear(QTMovieController mc) { return Int32(Component(mc, kQTMCClear)); }
inline ComponentResult MCUndo(QTMovieController mc) { return Int32(Component(mc, kQTMCUndo)); }
inline ComponentResult MCGetControllerInfo(QTMovieController mc, int32_t *flags) {
    return Int32(Component(mc, kQTMCGetControllerInfo, flags));
}

// --- files -------------------------------------------------------------------------

inline OSErr FSMakeFSSpec(int16_t vRefNum, int32_t dirID, const uint8_t *pascalName, QTFSSpec *spec) {
    // The name starts with its length byte: "a.mov" is 5 and then five characters. A
    // file-not-found error still leaves a usable spec for creating that file.
    return Int16(Invoke(kNotBound, kQTFSMakeFSSpec, vRefNum, dirID, pascalName, spec));
}
inline OSErr CreateMovieFile(const QTFSSpec *spec, OSType creator, int16_t scriptTag, int32_t createFlags,
                             int16_t *fileRef, QTMovie *newMovie) {
    return Int16(Invoke(kNotBound, kQTCreateMovieFile, spec, creator, scriptTag, createFlags, fileRef, newMovie));
}
inline OSErr OpenMovieFile(const QTFSSpec *spec, int16_t *fileRef, int8_t permission) {
    return Int16(Invoke(kNotBound, kQTOpenMovieFile, spec, fileRef, permission));
}
// `fileRef` must be open for writing, and is closed with CloseMovieFile afterwards. The resource
// ID comes back through `resId`, while UpdateMovieResource takes it by value.
inline OSErr AddMovieResource(QTMovie m, int16_t fileRef, int16_t *resId, const uint8_t *pascalName) {
    return Int16(Invoke(kNotBound, kQTAddMovieResource, m, fileRef, resId, pascalName));
}
inline OSErr UpdateMovieResource(QTMovie m, int16_t fileRef, int16_t resId, const uint8_t *pascalName) {
    return Int16(Invoke(kNotBound, kQTUpdateMovieResource, m, fileRef, resId, pascalName));
}
inline OSErr CloseMovieFile(int16_t fileRef) { return Int16(Invoke(kNotBound, kQTCloseMovieFile, fileRef)); }
// Returns a new movie for the caller to dispose of, not an error code; after null, GetMoviesError
// has the reason.
inline QTMovie FlattenMovieData(QTMovie m, int32_t flattenFlags, const QTFSSpec *spec, OSType creator,
                                int16_t scriptTag, int32_t createFlags) {
    return Handle<QTMovie>(Invoke(kNone, kQTFlattenMovieData, m, flattenFlags, spec, creator, scriptTag, createFlags));
}

// --- drawing -------------------------------------------------------------------------

inline void OffsetRect(QTRect *r, int16_t dh, int16_t dv) { Invoke(kNone, kQTOffsetRect, r, dh, dv); }
// Makes a separate bitmap in global memory; the picture still has to be released with KillPicture.
inline HGLOBAL GetDIBFromPICT(QTPicHandle picture) { return Handle<HGLOBAL>(Invoke(kNone, kQTGetDIBFromPICT, picture)); }
inline void KillPicture(QTPicHandle picture) { Invoke(kNone, kQTKillPicture, picture); }

}  // namespace qt
