// The stand-in QuickTime's movie model: movies, tracks, media with their
// handlers, controllers, pictures and the scrap, with a table of what is
// live so that every handle a caller passes can be checked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contracts/quicktime_dispatch.h"

namespace qtmodel {

// What a run of video or sound comes from: frames of frameDuration units of
// its own time scale, frame i tagged firstTag + i. No frames for sound.
struct Footage {
    int32_t scale = 600;
    int32_t frameDuration = 0;
    int64_t frameCount = 0;
    int32_t firstTag = 0;
};

// A run of a track's timeline in movie time units. Without footage it is
// empty time.
struct Segment {
    std::shared_ptr<const Footage> footage;
    int64_t footageStart = 0;   // footage units
    int64_t footageLength = 0;  // footage units
    int64_t length = 0;         // movie units
};

using Timeline = std::vector<Segment>;

struct Track;
struct Movie;

struct Media;

struct MediaHandler {
    const Media *media = nullptr;  // the media it handles
    int16_t volume = 256;
    int16_t bass = 0;
    int16_t treble = 0;
    int16_t balance = 0;
};

struct Media {
    Track *track = nullptr;  // the track it belongs to
    OSType type = 0;
    TimeScale scale = 600;
    uint32_t created = 0;
    uint32_t modified = 0;
    bool hasHandler = true;
    MediaHandler handler;
};

struct Track {
    Movie *movie = nullptr;
    bool hasMedia = true;  // false: GetTrackMedia gives none
    int16_t volume = 256;
    bool enabled = true;
    int32_t usage = 0;
    TimeValue offset = 0;
    int16_t layer = 0;
    uint32_t created = 0;
    uint32_t modified = 0;
    Timeline content;  // starts at offset; never begins or ends with empty time
    Media media;
};

struct TimeBase {
    Movie *movie = nullptr;
};

struct Movie {
    TimeScale scale = 600;
    TimeValue time = 0;
    Fixed rate = 0;
    Fixed preferredRate = 0x10000;
    int16_t preferredVolume = 256;
    QTRect box = {0, 0, 0, 0};
    TimeValue poster = 0;
    TimeValue selectionStart = 0;
    TimeValue selectionDuration = 0;
    uint32_t created = 0;
    uint32_t modified = 0;
    bool scrapOwn = false;  // the scrap's own copy, not counted as live
    TimeBase timeBase;
    std::vector<std::unique_ptr<Track>> tracks;
};

// A controller's memory of the movie before its last edit.
struct UndoState {
    bool available = false;
    size_t trackCount = 0;
    std::vector<TimeValue> offsets;
    std::vector<Timeline> contents;
    TimeValue time = 0, selectionStart = 0, selectionDuration = 0;
};

struct Controller {
    Movie *movie = nullptr;
    bool editing = false;
    bool looping = false;
    bool palindrome = false;
    bool keysEnabled = false;
    bool playSelection = false;
    int16_t volume = 256;
    QTRect growBox = {0, 0, 0, 0};
    int32_t movieChanged = 0;
    QTTimeRecord lastTime = {0, 0, 0, nullptr};
    int32_t lastStep = 0;
    int32_t lastAction = 0;
    intptr_t lastActionParams = 0;
    int32_t pasteCount = 0;
    QTRect pastedBox = {0, 0, 0, 0};
    int32_t extraInfo = 0;
    UndoState undo;
};

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t tag = -1;  // -1: no frame, black
};

enum class Kind { Movie, Track, Media, Handler, TimeBase, Controller, Picture };
const char *KindName(Kind kind);

// --- the live table ---------------------------------------------------------

void Enter(const void *object, Kind kind);
void Leave(const void *object);
bool IsLive(const void *object, Kind kind);
bool KindOf(const void *object, Kind &kind);  // false when not live
// Notes a misuse the module saw (tests expect none).
void NoteMisuse(const std::string &what);
const std::vector<std::string> &Misuses();
void ClearMisuses();

// --- building and disposing ----------------------------------------------

Movie *NewMovie(TimeScale scale, QTRect box);
void DisposeMovie(Movie *movie);
Track *AddTrack(Movie *movie, const Media &media, const Timeline &content);
void RemoveTrack(Movie *movie, Track *track);
Controller *NewController(Movie *movie);
void DisposeController(Controller *controller);
Picture *NewPicture(int32_t width, int32_t height, int32_t tag);
void DisposePicture(Picture *picture);
int LiveMovies();
int LiveControllers();
int LivePictures();
// Disposes of everything, the scrap's movie included.
void DisposeAll();

// --- reading ----------------------------------------------------------------

TimeValue TrackDuration(const Track &track);
TimeValue MediaDuration(const Track &track);  // in the media's time scale
TimeValue MovieDuration(const Movie &movie);
// The tag of the frame that shows at a movie time, or -1: the enabled video
// track of the lowest layer with a frame then. At or past the end the last
// instant shows, before 0 the first.
int32_t FrameTagAt(const Movie &movie, TimeValue time);
// The movie box's size.
int32_t BoxWidth(const QTRect &box);
int32_t BoxHeight(const QTRect &box);

// Converts between time scales, truncating; saturates to 32 bits.
TimeValue Rescale(int64_t value, int64_t from, int64_t to);

// --- editing (movie time units) ----------------------------------------------

// A new movie holding [start, start + duration) of the movie: its
// settings, every track (empty ones too), none of its state.
Movie *Excerpt(const Movie &movie, TimeValue start, TimeValue duration);
void RemoveRange(Movie &movie, TimeValue start, TimeValue duration);
// Inserts the whole of `source` at `at`: each source track into the first
// unused track of its media type, else into a new track; every other track
// gets empty time.
void InsertMovie(Movie &movie, TimeValue at, const Movie &source);
void SaveUndo(Controller &controller);
bool Undo(Controller &controller);

// --- the scrap ----------------------------------------------------------------

Movie *ScrapMovie();
void PutOnScrap(const Movie &movie);

}  // namespace qtmodel
