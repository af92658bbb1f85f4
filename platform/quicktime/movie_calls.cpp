// The Movie Toolbox calls on movies, the scrap and GetMoviesError.
#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// Limits a time to the range from 0 to the movie's duration, both ends included. With a duration
// of 600, -5 becomes 0, 700 becomes 600 and 250 stays. The duration is worked out on each call, so
// edits to the tracks count at once.
TimeValue Pinned(const Movie &movie, int64_t time) {
    TimeValue duration = MovieDuration(movie);
    return time < 0 ? 0 : time > duration ? duration : static_cast<TimeValue>(time);
}

intptr_t GetMovieTime(Call &c) {
    Movie *m = c.movie(0);
    if (!m) return 0;
    // The record is optional. The time goes back as the result whether or not the caller passed
    // one.
    if (QTTimeRecord *now = c.pointer<QTTimeRecord>(1)) {
        now->lo = static_cast<uint32_t>(m->time);
        // The high half repeats the sign, so hi:lo reads as the same number in 64 bits: a time of
        // -1 gives lo 0xFFFFFFFF and hi -1.
        now->hi = m->time < 0 ? -1 : 0;
        now->scale = m->scale;
        // This is the address of a member of the movie, the same one GetMovieTimeBase returns, so
        // it is valid only while the movie exists.
        now->base = reinterpret_cast<QTTimeBase>(&m->timeBase);
    }
    return m->time;
}

intptr_t SetMovieTimeValue(Call &c) {
    Movie *m = c.movie(0);
    TimeValue t = c.i32(1);
    // The time is pinned before it is stored, so a seek past the end lands on the end and a
    // negative one on the start.
    if (m) m->time = Pinned(*m, t);
    return 0;
}

intptr_t GetMovieDuration(Call &c) {
    Movie *m = c.movie(0);
    return m ? MovieDuration(*m) : 0;
}

intptr_t GetMovieTimeBase(Call &c) {
    Movie *m = c.movie(0);
    return m ? reinterpret_cast<intptr_t>(&m->timeBase) : 0;
}

intptr_t GoToBeginningOfMovie(Call &c) {
    if (Movie *m = c.movie(0)) m->time = 0;
    return 0;
}

intptr_t GoToEndOfMovie(Call &c) {
    // The duration itself is the highest time that Pinned lets through, so no pinning is needed
    // here.
    if (Movie *m = c.movie(0)) m->time = MovieDuration(*m);
    return 0;
}

intptr_t SetMovieSelection(Call &c) {
    Movie *m = c.movie(0);
    TimeValue start = c.i32(1), duration = c.i32(2);
    if (m) {
        // Start and duration are stored as given, without the pinning that SetMovieTimeValue
        // applies.
        m->selectionStart = start;
        m->selectionDuration = duration;
    }
    return 0;
}

intptr_t GetMovieBox(Call &c) {
    Movie *m = c.movie(0);
    QTRect *box = c.pointer<QTRect>(1);
    // The movie is tested first, so the failure for a missing box is raised only when the movie is
    // there.
    if (!m) return 0;
    if (!box) return c.fail();
    *box = m->box;
    return 0;
}

intptr_t SetMovieBox(Call &c) {
    Movie *m = c.movie(0);
    const QTRect *box = c.pointer<const QTRect>(1);
    if (!m) return 0;
    if (!box) return c.fail();
    // The rectangle is copied, so the caller's record need not outlive the call.
    m->box = *box;
    return 0;
}

intptr_t GetMovieTrackCount(Call &c) {
    Movie *m = c.movie(0);
    return m ? static_cast<intptr_t>(m->tracks.size()) : 0;
}

intptr_t GetMovieIndTrack(Call &c) {
    Movie *m = c.movie(0);
    int32_t index = c.i32(1);
    if (!m) return 0;
    // Indexes count from 1: with three tracks, 1 to 3 are valid and 0 and 4 fail. Testing for
    // values below 1 first keeps a negative index from turning into a huge size_t.
    if (index < 1 || static_cast<size_t>(index) > m->tracks.size()) return c.fail();
    return reinterpret_cast<intptr_t>(m->tracks[static_cast<size_t>(index) - 1].get());
}

// A picture of the movie box with the frame that shows at the time.
intptr_t GetMoviePict(Call &c) {
    Movie *m = c.movie(0);
    TimeValue t = c.i32(1);
    if (!m) return 0;
    // An empty or inverted box fails before a picture is made, so NewPicture gets only positive
    // sizes.
    if (BoxWidth(m->box) <= 0 || BoxHeight(m->box) <= 0) return c.fail();
    return reinterpret_cast<intptr_t>(NewPicture(BoxWidth(m->box), BoxHeight(m->box), FrameTagAt(*m, t)));
}

intptr_t PutMovieOnScrap(Call &c) {
    Movie *m = c.movie(0);
    c.i32(1);  // scrap flags: the log keeps them
    // This call returns an OSErr, so a null movie is reported in the result itself and not as a
    // plain 0.
    if (!m) return kQTParamErr;
    PutOnScrap(*m);
    return kQTNoErr;
}

// An empty scrap gives no movie and no error.
intptr_t NewMovieFromScrap(Call &c) {
    c.i32(0);
    Movie *scrap = ScrapMovie();
    if (!scrap) return 0;
    // The caller gets a new excerpt over the scrap's whole length. The scrap keeps its own movie,
    // and a second paste can start from it again.
    return reinterpret_cast<intptr_t>(Excerpt(*scrap, 0, MovieDuration(*scrap)));
}

intptr_t DisposeMovieCall(Call &c) {
    Movie *m = c.movie(0);
    // The scrap's own movie must survive a caller's dispose, so the request is noted and refused.
    if (m && m->scrapOwn) {
        NoteMisuse("DisposeMovie of the scrap's own movie");
        return c.fail();
    }
    if (m) qtmodel::DisposeMovie(m);
    return 0;
}

// The error is narrowed to 16 bits and then sign-extended, so -50 arrives as -50.
intptr_t GetMoviesError(Call &) { return static_cast<OSErr>(LastError()); }

}  // namespace

// The table is built on the first call and the same one is returned from then on. Each row's
// number is the argument count from the selector list, and the flag is true for the two calls
// whose result is an OSErr. Rows for plain fields name the member as a template argument of
// GetField or SetField, so they need no function of their own here.
const std::vector<Row> &MovieRows() {
    static const std::vector<Row> rows = {
        {kQTGetMovieTimeScale, "GetMovieTimeScale", 1, false, &GetField<&Movie::scale>},
        {kQTGetMovieTime, "GetMovieTime", 2, false, &GetMovieTime},
        {kQTSetMovieTimeValue, "SetMovieTimeValue", 2, false, &SetMovieTimeValue},
        {kQTGetMovieDuration, "GetMovieDuration", 1, false, &GetMovieDuration},
        {kQTGetMovieTimeBase, "GetMovieTimeBase", 1, false, &GetMovieTimeBase},
        {kQTGoToBeginningOfMovie, "GoToBeginningOfMovie", 1, false, &GoToBeginningOfMovie},
        {kQTGoToEndOfMovie, "GoToEndOfMovie", 1, false, &GoToEndOfMovie},
        {kQTGetMoviePosterTime, "GetMoviePosterTime", 1, false, &GetField<&Movie::poster>},
        {kQTSetMoviePosterTime, "SetMoviePosterTime", 2, false, &SetField<&Movie::poster>},
        {kQTSetMovieSelection, "SetMovieSelection", 3, false, &SetMovieSelection},
        {kQTGetMovieRate, "GetMovieRate", 1, false, &GetField<&Movie::rate>},
        {kQTSetMovieRate, "SetMovieRate", 2, false, &SetField<&Movie::rate>},
        {kQTGetMoviePreferredRate, "GetMoviePreferredRate", 1, false, &GetField<&Movie::preferredRate>},
        {kQTSetMoviePreferredRate, "SetMoviePreferredRate", 2, false, &SetField<&Movie::preferredRate>},
        {kQTGetMoviePreferredVolume, "GetMoviePreferredVolume", 1, false, &GetField<&Movie::preferredVolume>},
        {kQTSetMoviePreferredVolume, "SetMoviePreferredVolume", 2, false, &SetField<&Movie::preferredVolume>},
        {kQTGetMovieBox, "GetMovieBox", 2, false, &GetMovieBox},
        {kQTSetMovieBox, "SetMovieBox", 2, false, &SetMovieBox},
        {kQTGetMovieCreationTime, "GetMovieCreationTime", 1, false, &GetField<&Movie::created>},
        {kQTGetMovieModificationTime, "GetMovieModificationTime", 1, false, &GetField<&Movie::modified>},
        {kQTGetMovieTrackCount, "GetMovieTrackCount", 1, false, &GetMovieTrackCount},
        {kQTGetMovieIndTrack, "GetMovieIndTrack", 2, false, &GetMovieIndTrack},
        {kQTGetMoviePict, "GetMoviePict", 2, false, &GetMoviePict},
        {kQTPutMovieOnScrap, "PutMovieOnScrap", 2, true, &PutMovieOnScrap},
        {kQTNewMovieFromScrap, "NewMovieFromScrap", 1, false, &NewMovieFromScrap},
        {kQTDisposeMovie, "DisposeMovie", 1, false, &DisposeMovieCall},
        {kQTGetMoviesError, "GetMoviesError", 0, true, &GetMoviesError},
    };
    return rows;
}

}  // namespace qtmodel
