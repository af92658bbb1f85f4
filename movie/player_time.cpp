// The player's time: its position, stepping, the selection and the frame
// at the current time.
#include "movie/controller.h"
#include "movie/conversions.h"
#include "movie/host_objects.h"
#include "movie/pictures.h"
#include "movie/player.h"
#include "movie/quicktime.h"

namespace movie {

// player.Position -> the controller's current time in seconds.
// 0.0 without a controller, and for a time scale of 0.
double PlayerPosition(REALmoviePlayer player, int32_t) {
    QTMovieController controller = ControllerOf(player);
    if (!controller) return 0.0;
    TimeScale scale = 1000;  // kept when the controller fills nothing
    TimeValue time = qt::MCGetCurrentTime(controller, &scale);
    return SecondsOf(time, scale);
}

// player.Position = value -> goes to value seconds; below 0.0 to the start, past the end as it is.
// Nothing without a controller or movie; a NaN goes to the start.
void SetPlayerPosition(REALmoviePlayer player, int32_t, double value) {
    QTMovieController controller = ControllerOf(player);
    QTMovie movie = MovieOf(controller);
    if (!movie) return;
    if (value < 0.0) value = 0.0;
    QTTimeRecord time = ControllerTimeRecord(movie, value);
    qt::MCDoAction(controller, mcActionGoToTime, &time);
}

// player.mcStep(s) -> s frames on, or back for a negative s.
// Nothing without a controller.
void McStep(REALmoviePlayer player, int32_t steps) {
    QTMovieController controller = ControllerOf(player);
    if (controller) SetAction(controller, mcActionStep, steps);
}

// player.mcSetSelectionRange(start, duration) -> selects from start (at least 0.0), ending at the end at the latest.
// Nothing without a controller or movie; a negative duration is handed on as it is.
void McSetSelectionRange(REALmoviePlayer player, double start, double duration) {
    QTMovieController controller = ControllerOf(player);
    QTMovie movie = MovieOf(controller);
    if (!movie) return;
    TimeScale scale = qt::GetMovieTimeScale(movie);
    if (start < 0.0) start = 0.0;
    QTTimeRecord begin = TimeRecordOf(start, scale, qt::GetMovieTimeBase(movie));
    qt::MCDoAction(controller, mcActionSetSelectionBegin, &begin);
    double length = SecondsOf(qt::GetMovieDuration(movie), scale);
    if (start + duration > length) duration = length - start;
    QTTimeRecord span = TimeRecordOf(duration, scale, qt::GetMovieTimeBase(movie));  // the time base afresh
    qt::MCDoAction(controller, mcActionSetSelectionDuration, &span);
}

// player.GetMovieCurrentPicture -> the frame at the movie's current time, a new Picture.
// nil without a controller or movie, and when no picture can be had.
REALpicture GetMovieCurrentPicture(REALmoviePlayer player) {
    QTMovie movie = MovieOf(ControllerOf(player));
    if (!movie) return nullptr;
    TimeValue now = qt::GetMovieTime(movie, nullptr);
    return PictureFromPICT(qt::GetMoviePict(movie, now));
}

}  // namespace movie
