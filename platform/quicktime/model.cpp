// The live table, building and disposing, and what the model reads off a
// movie: durations and the frame at a time.
#include "platform/quicktime/model.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace qtmodel {

namespace {

// Keeps one shared table of live objects by address and kind, along with the misuse notes and the
// scrap movie, and makes, disposes of and measures those objects. What makes an object enters it,
// and what disposes of it takes the entry out before the memory is freed, so IsLive can judge a
// stale pointer without following it. A movie owns its tracks, and time bases, media and handlers
// are stored inside their owners, so they enter and leave with them. Segment lengths count in the
// movie's time scale, footage positions in the footage's own.
struct Live {
    std::unordered_map<const void *, Kind> objects;
    std::vector<std::string> misuses;
    Movie *scrap = nullptr;
};

Live &live() {
    static Live l;
    return l;
}

int CountOf(Kind kind) {
    int n = 0;
    for (const auto &item : live().objects)
        if (item.second == kind) ++n;
    return n;
}

void EnterTrack(Track *track) {
    Enter(track, Kind::Track);
    Enter(&track->media, Kind::Media);
    if (track->media.hasHandler) Enter(&track->media.handler, Kind::Handler);
}

void LeaveTrack(Track *track) {
    // Needs no test of hasHandler, as removing an address that was not entered does nothing. All
    // three have to go before the track is freed, or a later object at the same address could pass
    // for one of them.
    Leave(&track->media.handler);
    Leave(&track->media);
    Leave(track);
}

}  // namespace

const char *KindName(Kind kind) {
    switch (kind) {
        case Kind::Movie: return "Movie";
        case Kind::Track: return "Track";
        case Kind::Media: return "Media";
        case Kind::Handler: return "MediaHandler";
        case Kind::TimeBase: return "TimeBase";
        case Kind::Controller: return "MovieController";
        case Kind::Picture: return "PicHandle";
    }
    return "?";
}

// An address holds one kind, and a second entry replaces the first. An object and a part stored at
// its very start could therefore not both be live, which matters when fields are reordered.
void Enter(const void *object, Kind kind) { live().objects[object] = kind; }
void Leave(const void *object) { live().objects.erase(object); }

bool IsLive(const void *object, Kind kind) {
    auto it = live().objects.find(object);
    return it != live().objects.end() && it->second == kind;
}

bool KindOf(const void *object, Kind &kind) {
    auto it = live().objects.find(object);
    if (it == live().objects.end()) return false;
    kind = it->second;
    return true;
}

void NoteMisuse(const std::string &what) { live().misuses.push_back(what); }
const std::vector<std::string> &Misuses() { return live().misuses; }
void ClearMisuses() { live().misuses.clear(); }

Movie *NewMovie(TimeScale scale, QTRect box) {
    Movie *movie = new Movie;
    movie->scale = scale;
    movie->box = box;
    movie->timeBase.movie = movie;
    Enter(movie, Kind::Movie);
    Enter(&movie->timeBase, Kind::TimeBase);
    return movie;
}

void DisposeMovie(Movie *movie) {
    // The entries go while the tracks still exist; the delete at the end frees tracks and time
    // base along with the movie.
    for (auto &track : movie->tracks) LeaveTrack(track.get());
    Leave(&movie->timeBase);
    Leave(movie);
    // A controller of this movie is left without one.
    for (const auto &item : live().objects)
        if (item.second == Kind::Controller) {
            Controller *c = static_cast<Controller *>(const_cast<void *>(item.first));
            if (c->movie == movie) c->movie = nullptr;
        }
    // Without this, LiveMovies and the next PutOnScrap would go on using a freed movie.
    if (live().scrap == movie) live().scrap = nullptr;
    delete movie;
}

Track *AddTrack(Movie *movie, const Media &media, const Timeline &content) {
    auto track = std::make_unique<Track>();
    track->movie = movie;
    track->media = media;
    // The copied media still points to the track it came from, and its handler to the old media.
    // Both are redirected, or a handler call on the copy would reach the original track.
    track->media.track = track.get();
    track->media.handler.media = &track->media;
    track->content = content;
    Track *t = track.get();
    movie->tracks.push_back(std::move(track));
    // Comes last because it reads hasHandler from the copied media. The track's address is final
    // by now: the vector may grow, but it moves only the owning pointers.
    EnterTrack(t);
    return t;
}

void RemoveTrack(Movie *movie, Track *track) {
    for (auto it = movie->tracks.begin(); it != movie->tracks.end(); ++it)
        if (it->get() == track) {
            // Erasing frees the track, so its entries have to leave first. A track of another
            // movie is not found and stays untouched.
            LeaveTrack(track);
            movie->tracks.erase(it);
            return;
        }
}

Controller *NewController(Movie *movie) {
    Controller *controller = new Controller;
    controller->movie = movie;
    Enter(controller, Kind::Controller);
    return controller;
}

void DisposeController(Controller *controller) {
    Leave(controller);
    delete controller;
}

Picture *NewPicture(int32_t width, int32_t height, int32_t tag) {
    Picture *picture = new Picture{width, height, tag};
    Enter(picture, Kind::Picture);
    return picture;
}

void DisposePicture(Picture *picture) {
    Leave(picture);
    delete picture;
}

int LiveMovies() {
    int n = CountOf(Kind::Movie);
    // The scrap movie belongs to the model and not to a caller, so it is left out of the count.
    return live().scrap ? n - 1 : n;
}
int LiveControllers() { return CountOf(Kind::Controller); }
int LivePictures() { return CountOf(Kind::Picture); }

void DisposeAll() {
    std::vector<std::pair<void *, Kind>> all;
    // Works from a copy of the table, because each disposal erases entries and would upset a loop
    // over the table itself.
    for (const auto &item : live().objects) all.push_back({const_cast<void *>(item.first), item.second});
    for (const auto &item : all) {
        if (item.second == Kind::Controller) DisposeController(static_cast<Controller *>(item.first));
        if (item.second == Kind::Picture) DisposePicture(static_cast<Picture *>(item.first));
    }
    // Controllers are gone by now, so DisposeMovie has none to detach. Tracks, media, handlers and
    // time bases are not handled singly, as they go with their movie.
    for (const auto &item : all)
        if (item.second == Kind::Movie) DisposeMovie(static_cast<Movie *>(item.first));
    live().scrap = nullptr;
    ClearMisuses();
}

TimeValue Rescale(int64_t value, int64_t from, int64_t to) {
    if (from == 0) return 0;
    const int64_t kLimit = int64_t(1) << 31;
    double exact;
    // Two factors below 2^31 in size have a product that fits in 64 bits, so whole-number division
    // is exact; larger ones go through double, which holds 53 bits. Both ways round toward zero: 5
    // from scale 600 to 1000 gives 8, and -5 gives -8.
    if (value > -kLimit && value < kLimit && to > -kLimit && to < kLimit)
        exact = static_cast<double>(value * to / from);
    else
        exact = std::trunc(static_cast<double>(value) * static_cast<double>(to) / static_cast<double>(from));
    // Clamped before the cast, since converting a double outside the range of int32_t is
    // undefined.
    if (exact >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (exact <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<TimeValue>(exact);
}

// Leaves out the offset, which MovieDuration adds to find where the track ends.
TimeValue TrackDuration(const Track &track) {
    int64_t total = 0;
    for (const Segment &s : track.content) total += s.length;
    return Rescale(total, 1, 1);
}

// Measures footage, not movie time: gaps add nothing, and footage shown by two segments counts
// twice. A segment with 300 footage units at scale 600 adds 15 to a media of scale 30.
TimeValue MediaDuration(const Track &track) {
    int64_t total = 0;
    for (const Segment &s : track.content)
        if (s.footage) total += Rescale(s.footageLength, s.footage->scale, track.media.scale);
    return Rescale(total, 1, 1);
}

TimeValue MovieDuration(const Movie &movie) {
    int64_t end = 0;
    for (const auto &track : movie.tracks) {
        int64_t trackEnd = int64_t(track->offset) + TrackDuration(*track);
        if (trackEnd > end) end = trackEnd;
    }
    return Rescale(end, 1, 1);
}

int32_t FrameTagAt(const Movie &movie, TimeValue time) {
    TimeValue duration = MovieDuration(movie);
    if (duration <= 0) return -1;
    // Times outside the movie show its first or last moment: with a duration of 100, time 100
    // becomes 99.
    int64_t t = time < 0 ? 0 : time >= duration ? duration - 1 : time;
    const Track *shown = nullptr;
    int32_t tag = -1;
    for (const auto &track : movie.tracks) {
        if (!track->enabled || track->media.type != kQTVideoMediaType) continue;
        // The lowest layer wins, and of equal layers the earlier track. Only a track that has a
        // frame at this time counts as shown, so a gap lets a track behind it through.
        if (shown && track->layer >= shown->layer) continue;
        int64_t at = t - track->offset;
        for (const Segment &s : track->content) {
            if (at < 0) break;
            if (at >= s.length) {
                at -= s.length;
                continue;
            }
            if (!s.footage || s.footage->frameDuration <= 0 || s.footage->frameCount <= 0) break;
            // Movie time within the segment is stretched to its footage: 30 units into a segment
            // of 100 that shows 200 footage units from 0 gives 60, which is frame 3 when a frame
            // lasts 20.
            int64_t position = s.footageStart + at * s.footageLength / s.length;
            int64_t index = position / s.footage->frameDuration;
            if (index >= s.footage->frameCount) index = s.footage->frameCount - 1;
            if (index < 0) index = 0;
            shown = track.get();
            // Tags wrap within 0 to 255, so first tag 250 and frame 10 give 4, and -1 stays free
            // to mean no frame.
            tag = static_cast<int32_t>((s.footage->firstTag + index) & 0xFF);
            break;
        }
    }
    return tag;
}

int32_t BoxWidth(const QTRect &box) { return int32_t(box.right) - box.left; }
int32_t BoxHeight(const QTRect &box) { return int32_t(box.bottom) - box.top; }

Movie *ScrapMovie() { return live().scrap; }

void PutOnScrap(const Movie &movie) {
    Movie *copy = Excerpt(movie, 0, MovieDuration(movie));
    copy->scrapOwn = true;
    // The old scrap goes only after the copy is made, so the movie passed in may be the scrap
    // itself.
    if (live().scrap) DisposeMovie(live().scrap);
    live().scrap = copy;
}

}  // namespace qtmodel
