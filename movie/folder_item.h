// The FolderItem extension: a Movie stored in the file that the folder item
// names, as a movie file with the movie in its data fork. Each method gives
// QuickTime's error code, 0 for success, and -50 (paramErr) before any file
// is touched for a nil folder item or Movie, a Movie without a QuickTime
// movie, and a folder item without a path or with one longer than the 255
// characters an FSSpec's name holds.
#pragma once

#include <cstdint>

#include "host/types.h"

namespace movie {

int32_t SaveAsMovie(REALfolderItem item, REALmovie m);
int32_t UpdateMovieResource(REALfolderItem item, REALmovie m);
int32_t FlattenMovieData(REALfolderItem item, REALmovie m);

}  // namespace movie
