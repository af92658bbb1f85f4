// The MoviePlayer extension: three properties and nineteen methods, each
// through the player's movie controller. Without a controller every member
// does nothing or gives its preset: False, mcGetVolume -1,
// mcGetControllerInfo 0, GetMovieCurrentPicture nil, Position 0.0.
#pragma once

#include <cstdint>

#include "host/types.h"

namespace movie {

// Properties (player_time.cpp, player_settings.cpp)
double PlayerPosition(REALmoviePlayer player, int32_t param);
void SetPlayerPosition(REALmoviePlayer player, int32_t param, double value);
RBBoolean PlayerLooping(REALmoviePlayer player, int32_t param);
void SetPlayerLooping(REALmoviePlayer player, int32_t param, RBBooleanArg value);
RBBoolean PlayerPalindrome(REALmoviePlayer player, int32_t param);
void SetPlayerPalindrome(REALmoviePlayer player, int32_t param, RBBooleanArg value);

// Settings and actions (player_settings.cpp)
void McMovieChanged(REALmoviePlayer player);
int32_t McGetVolume(REALmoviePlayer player);
void McSetVolume(REALmoviePlayer player, int32_t volume);
void McSetGrowBoxBounds(REALmoviePlayer player);
RBBoolean McGetKeysEnabled(REALmoviePlayer player);
void McSetKeysEnabled(REALmoviePlayer player, RBBooleanArg keys);
RBBoolean McGetPlaySelection(REALmoviePlayer player);
void McSetPlaySelection(REALmoviePlayer player, RBBooleanArg play);
int32_t McGetControllerInfo(REALmoviePlayer player);
void McDoAction(REALmoviePlayer player, int32_t action, REALmemoryBlock param);

// Time and frames (player_time.cpp)
void McStep(REALmoviePlayer player, int32_t steps);
void McSetSelectionRange(REALmoviePlayer player, double start, double duration);
REALpicture GetMovieCurrentPicture(REALmoviePlayer player);

// Editing through the scrap (player_editing.cpp)
void McEnableEditing(REALmoviePlayer player, RBBooleanArg editing);
void McUndo(REALmoviePlayer player);
void McCut(REALmoviePlayer player, int32_t flags);
void McCopy(REALmoviePlayer player, int32_t flags);
void McPaste(REALmoviePlayer player, int32_t flags);
void McClear(REALmoviePlayer player);

}  // namespace movie
