// A movie's time: its position, duration and end, the poster frame, the
// selection and the frame at a time. Times are seconds in the movie's time
// scale; a scale of 0 gives 0.0 and time value 0.
#include "movie/conversions.h"
#include "movie/host_objects.h"
#include "movie/movie_members.h"
#include "movie/pictures.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

// movie.Position -> the current time in seconds.
// 0.0 without a QuickTime movie.
double MoviePosition(REALmovie movie, int32_t) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeValue time = qt::GetMovieTime(m, nullptr);
    TimeScale scale = qt::GetMovieTimeScale(m);
    return SecondsOf(time, scale);
}

// movie.Position = value -> goes to value seconds, kept to the start and the end.
// A NaN goes to the start.
void SetMoviePosition(REALmovie movie, int32_t, double value) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeScale scale = qt::GetMovieTimeScale(m);
    TimeValue duration = qt::GetMovieDuration(m);
    qt::SetMovieTimeValue(m, TimeWithin(value, scale, duration));
}

// movie.Duration -> the length in seconds.
// 0.0 without a QuickTime movie.
double MovieDuration(REALmovie movie, int32_t) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeValue duration = qt::GetMovieDuration(m);
    TimeScale scale = qt::GetMovieTimeScale(m);
    return SecondsOf(duration, scale);
}

// movie.EOF -> True once the current time has reached the duration.
// True without a QuickTime movie (time and duration both 0).
RBBoolean MovieEOF(REALmovie movie, int32_t) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeValue time = qt::GetMovieTime(m, nullptr);
    TimeValue duration = qt::GetMovieDuration(m);
    return time >= duration ? 1 : 0;
}

// movie.GoToBeginningOfMovie -> goes to the start.
void GoToBeginningOfMovie(REALmovie movie) { qt::GoToBeginningOfMovie(QuickTimeMovieOf(movie)); }

// movie.GoToEndOfMovie -> goes to the end.
void GoToEndOfMovie(REALmovie movie) { qt::GoToEndOfMovie(QuickTimeMovieOf(movie)); }

// movie.GetMoviePosterTime -> the poster frame's time in seconds.
// 0.0 without a QuickTime movie.
double GetMoviePosterTime(REALmovie movie) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeValue poster = qt::GetMoviePosterTime(m);
    TimeScale scale = qt::GetMovieTimeScale(m);
    return SecondsOf(poster, scale);
}

// movie.SetMoviePosterTime(poster) -> the poster frame at poster seconds, not kept to the movie.
// A NaN sets 0.
void SetMoviePosterTime(REALmovie movie, double poster) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeScale scale = qt::GetMovieTimeScale(m);
    qt::SetMoviePosterTime(m, TimeValueOf(poster, scale));
}

// movie.SetMovieSelection(start, duration) -> selects from start (at least 0.0), ending at the end at the latest.
// A negative duration is handed on as it is.
void SetMovieSelection(REALmovie movie, double start, double duration) {
    QTMovie m = QuickTimeMovieOf(movie);
    TimeScale scale = qt::GetMovieTimeScale(m);
    double length = SecondsOf(qt::GetMovieDuration(m), scale);
    if (start < 0.0) start = 0.0;
    if (length - start < duration) duration = length - start;
    qt::SetMovieSelection(m, TimeValueOf(start, scale), TimeValueOf(duration, scale));
}

// movie.GetMoviePict(t) -> the frame at t seconds, kept to the start and the end, as a new Picture.
// nil without a QuickTime movie, and when no picture can be had.
REALpicture GetMoviePict(REALmovie movie, double t) {
    QTMovie m = QuickTimeMovieOf(movie);
    if (!m) return nullptr;
    TimeScale scale = qt::GetMovieTimeScale(m);
    TimeValue duration = qt::GetMovieDuration(m);
    QTPicHandle picture = qt::GetMoviePict(m, TimeWithin(t, scale, duration));
    return PictureFromPICT(picture);
}

}  // namespace movie
