#include "movie/controller.h"

#include "host/services.h"
#include "movie/quicktime.h"

namespace movie {

QTMovieController ControllerOf(REALmoviePlayer player) { return host::getMoviePlayerController(player); }

QTMovie MovieOf(QTMovieController controller) { return controller ? qt::MCGetIndMovie(controller, 0) : nullptr; }

void SetAction(QTMovieController controller, int16_t action, intptr_t value) {
    qt::MCDoAction(controller, action, reinterpret_cast<void *>(value));
}

RBBoolean GetBooleanAction(QTMovieController controller, int16_t action) {
    uint8_t value = 0;
    qt::MCDoAction(controller, action, &value);
    return value != 0 ? 1 : 0;
}

}  // namespace movie
