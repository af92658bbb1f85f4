/*
 * Masks the host's answer to its low 8 bits: 0x1FF gives 255.
 */
#include "movie/movie_system.h"

#include "host/services.h"

namespace movie {

int32_t EnterMovies() { return host::REALenterMovies() & 0xFF; }

}  // namespace movie
