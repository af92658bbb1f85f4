// Editing through the player: cut, copy and paste by way of the scrap,
// clear and undo. Every movie that comes from the controller or the scrap
// is disposed of before the call returns.
#include "movie/controller.h"
#include "movie/host_objects.h"
#include "movie/player.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

namespace {

// The scrap gets its own copy; the one handed in is disposed of.
void PutOnScrapAndDispose(QTMovie excerpt, int32_t flags) {
    qt::PutMovieOnScrap(excerpt, flags);
    qt::DisposeMovie(excerpt);
}

// Moves a movie's box so that its top-left corner is 0,0.
void MoveBoxToOrigin(QTMovie movie) {
    QTRect box = {0, 0, 0, 0};
    qt::GetMovieBox(movie, &box);
    qt::OffsetRect(&box, Low16(-int32_t(box.left)), Low16(-int32_t(box.top)));
    qt::SetMovieBox(movie, &box);
}

}  // namespace

// player.mcEnableEditing(ed) -> editing on or off (the low byte of ed counts).
// Nothing without a controller.
void McEnableEditing(REALmoviePlayer player, RBBooleanArg editing) {
    QTMovieController controller = ControllerOf(player);
    if (controller) qt::MCEnableEditing(controller, BooleanByte(editing) != 0);
}

// player.mcUndo -> undoes the controller's last edit.
// Nothing without a controller.
void McUndo(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    if (controller) qt::MCUndo(controller);
}

// player.mcCut(flag) -> the selection onto the scrap (flag: scrap flags), leaving an empty selection at the current time.
// Nothing without a controller, or when nothing is cut.
void McCut(REALmoviePlayer player, int32_t flags) {
    QTMovieController controller = ControllerOf(player);
    if (!controller) return;
    QTMovie cut = qt::MCCut(controller);
    if (!cut) return;
    PutOnScrapAndDispose(cut, flags);
    QTMovie movie = MovieOf(controller);
    if (!movie) return;
    TimeValue now = qt::GetMovieTime(movie, nullptr);
    qt::SetMovieSelection(movie, now, 0);
    qt::MCMovieChanged(controller, movie);
}

// player.mcCopy(flag) -> the selection onto the scrap (flag: scrap flags).
// Nothing without a controller, or when nothing is copied.
void McCopy(REALmoviePlayer player, int32_t flags) {
    QTMovieController controller = ControllerOf(player);
    if (!controller) return;
    QTMovie copy = qt::MCCopy(controller);
    if (copy) PutOnScrapAndDispose(copy, flags);
}

// player.mcPaste(flag) -> the scrap's movie (flag: new-movie flags), moved to 0,0, pasted into the movie.
// Nothing without a controller or movie, or when the scrap cannot be read.
void McPaste(REALmoviePlayer player, int32_t flags) {
    QTMovieController controller = ControllerOf(player);
    if (!MovieOf(controller)) return;
    QTMovie pasted = qt::NewMovieFromScrap(flags);
    if (qt::GetMoviesError() != kQTNoErr) {
        if (pasted) qt::DisposeMovie(pasted);  // an error need not come without a movie
        return;
    }
    if (pasted) MoveBoxToOrigin(pasted);
    qt::MCPaste(controller, pasted);  // null: the controller pastes the scrap itself
    if (pasted) qt::DisposeMovie(pasted);
}

// player.mcClear -> removes the selection, leaving the scrap as it is.
// Nothing without a controller.
void McClear(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    if (controller) qt::MCClear(controller);
}

}  // namespace movie
