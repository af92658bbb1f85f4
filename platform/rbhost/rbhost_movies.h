// Movies, movie players and folder items of the stand-in host, for tests.
#pragma once

#include <cstdint>
#include <string>

namespace rbhost {

// A Movie with a QuickTime movie behind it (null: none), a MoviePlayer with
// a movie controller behind it (null: none), and a FolderItem naming a path.
// Each starts with one reference, the caller's; the host never disposes of
// the QuickTime objects, which stay the test's.
void *NewMovie(void *quickTimeMovie);
void *NewMoviePlayer(void *movieController);
void *NewFolderItem(const std::string &path);

// Puts another QuickTime movie behind a Movie, or another controller behind
// a MoviePlayer (null: none), as the host may between two calls.
void SetMovieMovie(const void *movie, void *quickTimeMovie);
void SetMoviePlayerController(const void *player, void *movieController);

// What "REALenterMovies" answers, all 32 bits of it; 1 at start.
void SetEnterMoviesAnswer(int32_t answer);

}  // namespace rbhost
