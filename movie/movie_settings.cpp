// A movie's settings: dates, rates, box, volume, its tracks' count, and a
// copy of the whole movie on the scrap.
#include "movie/conversions.h"
#include "movie/host_objects.h"
#include "movie/movie_members.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

// movie.GetMovieCreationTime -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 without a QuickTime movie.
double GetMovieCreationTime(REALmovie movie) {
    QTMovie m = QuickTimeMovieOf(movie);
    return m ? DateToDouble(qt::GetMovieCreationTime(m)) : 0.0;
}

// movie.GetMovieModificationTime -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 without a QuickTime movie.
double GetMovieModificationTime(REALmovie movie) {
    QTMovie m = QuickTimeMovieOf(movie);
    return m ? DateToDouble(qt::GetMovieModificationTime(m)) : 0.0;
}

// movie.GetMovieRate -> the rate, 1.0 normal speed.
// 0.0 without a QuickTime movie.
double GetMovieRate(REALmovie movie) { return FixedToDouble(qt::GetMovieRate(QuickTimeMovieOf(movie))); }

// movie.SetMovieRate(rate) -> plays at rate, to 1/65536 truncated.
// A NaN stops; beyond +-32768 the largest rate that fits.
void SetMovieRate(REALmovie movie, double rate) { qt::SetMovieRate(QuickTimeMovieOf(movie), DoubleToFixed(rate)); }

// movie.GetMoviePreferredRate -> the rate it starts at.
// 0.0 without a QuickTime movie.
double GetMoviePreferredRate(REALmovie movie) {
    return FixedToDouble(qt::GetMoviePreferredRate(QuickTimeMovieOf(movie)));
}

// movie.SetMoviePreferredRate(rate) -> the rate it starts at.
// As SetMovieRate.
void SetMoviePreferredRate(REALmovie movie, double rate) {
    qt::SetMoviePreferredRate(QuickTimeMovieOf(movie), DoubleToFixed(rate));
}

// movie.SetMovieBox(left, top, widht, height) -> the box left, top, left + width, top + height.
// Each edge is cut to 16 bits.
void SetMovieBox(REALmovie movie, int32_t left, int32_t top, int32_t width, int32_t height) {
    QTRect box = BoxOf(left, top, width, height);
    qt::SetMovieBox(QuickTimeMovieOf(movie), &box);
}

// movie.PutMovieOnScrap(flag) -> the whole movie onto the scrap (flag: scrap flags); 0 or QuickTime's error.
// QuickTime's error (-50) without a QuickTime movie.
int32_t PutMovieOnScrap(REALmovie movie, int32_t flags) {
    return qt::PutMovieOnScrap(QuickTimeMovieOf(movie), flags);
}

// movie.GetMoviePreferredVolume, movie.GetMovieVolume -> the 8.8 volume, sign-extended.
// 0 without a QuickTime movie.
int32_t GetMoviePreferredVolume(REALmovie movie) { return qt::GetMoviePreferredVolume(QuickTimeMovieOf(movie)); }

// movie.SetMoviePreferredVolume(volume), movie.SetMovieVolume(volume) -> the 8.8 volume, unclamped.
// Cut to 16 bits.
void SetMoviePreferredVolume(REALmovie movie, int32_t volume) {
    qt::SetMoviePreferredVolume(QuickTimeMovieOf(movie), Low16(volume));
}

// movie.GetMovieTrackCount -> the number of tracks, numbered from 1.
// 0 without a QuickTime movie.
int32_t GetMovieTrackCount(REALmovie movie) { return qt::GetMovieTrackCount(QuickTimeMovieOf(movie)); }

}  // namespace movie
