// A movie's time: its position, duration and end, the poster frame, the
// selection and the frame at a time. Times are seconds in the movie's time
// scale; a scale of 0 gives 0.0 and time value 0.
#include "host/services.h"
#include "movie/conversions.h"
#include "movie/movie_members.h"
#include "movie/pictures.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

// movie.Position -> the current time in seconds.
// 0.0 without a QuickTime movie.
double MoviePosition(REALmovie movie, int32_t) {
    QTMovie m = host::getMovieMovie(movie);
    return SecondsOf(qt::GetMovieTime(m, nullptr), qt::GetMovieTimeScale(m));
}

// movie.Position = value -> goes to value seconds, kept to the start and the end.
// A NaN goes to the start.
void SetMoviePosition(REALmovie movie, int32_t, double value) {
    QTMovie m = host::getMovieMovie(movie);
    TimeScale scale = qt::GetMovieTimeScale(m);
    TimeValue duration = qt::GetMovieDuration(m);
    qt::SetMovieTimeValue(m, TimeWithin(value, scale, duration));
}

// movie.Duration -> the length in seconds.
// 0.0 without a QuickTime movie.
double MovieDuration(REALmovie movie, int32_t) {
    QTMovie m = host::getMovieMovie(movie);
    return SecondsOf(qt::GetMovieDuration(m), qt::GetMovieTimeScale(m));
}

// movie.EOF -> True once the current time has reached the duration.
// True without a QuickTime movie (time and duration both 0).
RBBoolean MovieEOF(REALmovie movie, int32_t) {
    QTMovie m = host::getMovieMovie(movie);
    return qt::GetMovieTime(m, nullptr) >= qt::GetMovieDuration(m) ? 1 : 0;
}

// movie.GoToBeginningOfMovie -> goes to the start.
void GoToBeginningOfMovie(REALmovie movie) { qt::GoToBeginningOfMovie(host::getMovieMovie(movie)); }

// movie.GoToEndOfMovie -> goes to the end.
void GoToEndOfMovie(REALmovie movie) { qt::GoToEndOfMovie(host::getMovieMovie(movie)); }

// movie.GetMoviePosterTime -> the poster frame's time in seconds.
// 0.0 without a QuickTime movie.
double GetMoviePosterTime(REALmovie movie) {
    QTMovie m = host::getMovieMovie(movie);
    return SecondsOf(qt::GetMoviePosterTime(m), qt::GetMovieTimeScale(m));
}

// movie.SetMoviePosterTime(poster) -> the poster frame at poster seconds, not kept to the movie.
// A NaN sets 0.
void SetMoviePosterTime(REALmovie movie, double poster) {
    QTMovie m = host::getMovieMovie(movie);
    qt::SetMoviePosterTime(m, TimeValueOf(poster, qt::GetMovieTimeScale(m)));
}

// movie.SetMovieSelection(start, duration) -> selects from start (at least 0.0), ending at the end at the latest.
// A negative duration is handed on as it is.
void SetMovieSelection(REALmovie movie, double start, double duration) {
    QTMovie m = host::getMovieMovie(movie);
    TimeScale scale = qt::GetMovieTimeScale(m);
    double length = SecondsOf(qt::GetMovieDuration(m), scale);
    if (start < 0.0) start = 0.0;
    if (length - start < duration) duration = length - start;
    qt::SetMovieSelection(m, TimeValueOf(start, scale), TimeValueOf(duration, scale));
}

// movie.GetMoviePict(t) -> the frame at t seconds, kept to the start and the end, as a new Picture.
// nil without a QuickTime movie, and when no picture can be had.
REALpicture GetMoviePict(REALmovie movie, double t) {
    QTMovie m = host::getMovieMovie(movie);
    if (!m) return nullptr;
    TimeValue time = TimeWithin(t, qt::GetMovieTimeScale(m), qt::GetMovieDuration(m));
    return PictureFromPICT(qt::GetMoviePict(m, time));
}

}  // namespace movie
