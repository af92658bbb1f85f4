/*
 * Fetches QuickTime handles through the host services, so a missing service yields null just as
 * nil does.
 */
#include "movie/host_objects.h"

#include "host/services.h"

namespace movie {

QTMovie QuickTimeMovieOf(REALmovie movie) { return movie ? host::getMovieMovie(movie) : nullptr; }

QTMovieController ControllerOf(REALmoviePlayer player) {
    return player ? host::getMoviePlayerController(player) : nullptr;
}

}  // namespace movie
