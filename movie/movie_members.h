// The Movie extension's properties and its first nineteen methods, on the
// QuickTime movie behind the Movie. Only the dates and GetMoviePict test
// for a missing QuickTime movie; the other members hand it on to QuickTime,
// which reads it as an empty movie.
#pragma once

#include <cstdint>

#include "host/types.h"

namespace movie {

// Time (movie_time.cpp)
double MoviePosition(REALmovie movie, int32_t param);
void SetMoviePosition(REALmovie movie, int32_t param, double value);
double MovieDuration(REALmovie movie, int32_t param);
RBBoolean MovieEOF(REALmovie movie, int32_t param);
void GoToBeginningOfMovie(REALmovie movie);
void GoToEndOfMovie(REALmovie movie);
double GetMoviePosterTime(REALmovie movie);
void SetMoviePosterTime(REALmovie movie, double poster);
void SetMovieSelection(REALmovie movie, double start, double duration);
REALpicture GetMoviePict(REALmovie movie, double t);

// Settings (movie_settings.cpp)
double GetMovieCreationTime(REALmovie movie);
double GetMovieModificationTime(REALmovie movie);
double GetMovieRate(REALmovie movie);
void SetMovieRate(REALmovie movie, double rate);
double GetMoviePreferredRate(REALmovie movie);
void SetMoviePreferredRate(REALmovie movie, double rate);
void SetMovieBox(REALmovie movie, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t PutMovieOnScrap(REALmovie movie, int32_t flags);
int32_t GetMoviePreferredVolume(REALmovie movie);
void SetMoviePreferredVolume(REALmovie movie, int32_t volume);
int32_t GetMovieTrackCount(REALmovie movie);

}  // namespace movie
