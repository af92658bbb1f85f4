// The global method that enters the host's movie system.
#pragma once

#include <cstdint>

namespace movie {

// kpl_REALenterMovies() As Integer -> the low byte of the host's answer,
// 0 to 255; 0 when the host lacks the service.
int32_t EnterMovies();

}  // namespace movie
