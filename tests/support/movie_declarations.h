// KaprelMovie's global declaration and the host classes it extends, in the
// order of their records.
#pragma once

namespace mv {

constexpr const char *kEnterMovies = "kpl_REALenterMovies as Integer";

constexpr const char *kExtendedClasses[] = {"FolderItem", "MoviePlayer", "Movie"};

}  // namespace mv
