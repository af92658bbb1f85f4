// The player's settings, each one controller action or call: looping,
// volume, the grow box, keyboard control, playing the selection, the
// controller's information, and any action by its code.
#include "host/services.h"
#include "movie/controller.h"
#include "movie/host_objects.h"
#include "movie/player.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

namespace {

RBBoolean GetFlag(REALmoviePlayer player, int16_t action) {
    QTMovieController controller = ControllerOf(player);
    return controller ? GetBooleanAction(controller, action) : 0;
}

void SetFlag(REALmoviePlayer player, int16_t action, RBBooleanArg value) {
    QTMovieController controller = ControllerOf(player);
    if (controller) SetAction(controller, action, BooleanByte(value));
}

}  // namespace

// player.Looping -> whether the player starts again at the end.
// False without a controller.
RBBoolean PlayerLooping(REALmoviePlayer player, int32_t) { return GetFlag(player, mcActionGetLooping); }

// player.Looping = value -> sets it (the low byte of value counts).
// Nothing without a controller.
void SetPlayerLooping(REALmoviePlayer player, int32_t, RBBooleanArg value) {
    SetFlag(player, mcActionSetLooping, value);
}

// player.Palindrome -> whether looping goes back and forth.
// False without a controller.
RBBoolean PlayerPalindrome(REALmoviePlayer player, int32_t) { return GetFlag(player, mcActionGetLoopIsPalindrome); }

// player.Palindrome = value -> sets it (the low byte of value counts).
// Nothing without a controller.
void SetPlayerPalindrome(REALmoviePlayer player, int32_t, RBBooleanArg value) {
    SetFlag(player, mcActionSetLoopIsPalindrome, value);
}

// player.mcMovieChenged -> tells the controller its movie has changed.
// Nothing without a controller or movie.
void McMovieChanged(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    QTMovie movie = MovieOf(controller);
    if (movie) qt::MCMovieChanged(controller, movie);
}

// player.mcGetVolume -> the controller's 8.8 volume, sign-extended.
// -1 without a controller, or when the controller fills nothing.
int32_t McGetVolume(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    int16_t volume = -1;  // the controller fills 16 bits
    if (controller) qt::MCDoAction(controller, mcActionGetVolume, &volume);
    return volume;
}

// player.mcSetVolume(vol) -> sets vol kept to 0..256 (256 full).
// Nothing without a controller.
void McSetVolume(REALmoviePlayer player, int32_t volume) {
    QTMovieController controller = ControllerOf(player);
    if (controller) SetAction(controller, mcActionSetVolume, PlayerVolume(volume));
}

// player.mcSetGrowBoxBounds -> the grow box bounds become top 0, left 0, bottom 16, right 16.
// Nothing without a controller.
void McSetGrowBoxBounds(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    QTRect bounds = {0, 0, 16, 16};
    if (controller) qt::MCDoAction(controller, mcActionSetGrowBoxBounds, &bounds);
}

// player.mcGetKeysEnabled -> whether the keyboard controls the player.
// False without a controller.
RBBoolean McGetKeysEnabled(REALmoviePlayer player) { return GetFlag(player, mcActionGetKeysEnabled); }

// player.mcSetKeysEnabled(keys) -> sets it (the low byte of keys counts).
// Nothing without a controller.
void McSetKeysEnabled(REALmoviePlayer player, RBBooleanArg keys) { SetFlag(player, mcActionSetKeysEnabled, keys); }

// player.mcGetPlaySelection -> whether only the selection plays.
// False without a controller.
RBBoolean McGetPlaySelection(REALmoviePlayer player) { return GetFlag(player, mcActionGetPlaySelection); }

// player.mcSetPlaySelection(play) -> sets it (the low byte of play counts).
// Nothing without a controller.
void McSetPlaySelection(REALmoviePlayer player, RBBooleanArg play) {
    SetFlag(player, mcActionSetPlaySelection, play);
}

// player.mcGetControllerInfo -> the controller's 32-bit information flags.
// 0 without a controller, or when the controller fills nothing.
int32_t McGetControllerInfo(REALmoviePlayer player) {
    QTMovieController controller = ControllerOf(player);
    int32_t flags = 0;
    if (controller) qt::MCGetControllerInfo(controller, &flags);
    return flags;
}

// player.McDoAction(action, param) -> the action (its low 16 bits) with param's bytes, or none for nil.
// Nothing without a controller, and for a known action that reads or writes through
// its parameter when param is nil or smaller than that; other codes are handed on unchecked.
void McDoAction(REALmoviePlayer player, int32_t action, REALmemoryBlock param) {
    QTMovieController controller = ControllerOf(player);
    if (!controller) return;
    const int16_t code = Low16(action);
    const int32_t needed = ActionParameterSize(code);
    void *bytes = param ? host::memoryBlockGetPtr(param) : nullptr;
    if (needed > 0 && (!bytes || host::memoryBlockGetSize(param) < needed)) return;
    qt::MCDoAction(controller, code, bytes);
}

}  // namespace movie
