// The Movie extension's members by track number: the track, its media and
// the media's handler, each looked up from the one before. A number that
// names no track, or a media without a handler for the handler members,
// gives 0, 0.0, False or nil and changes nothing.
#pragma once

#include <cstdint>

#include "contracts/quicktime_dispatch.h"
#include "host/types.h"

namespace movie {

// GetMovieIndTrack(movie, track), the number unchecked; null when it names none.
QTTrack TrackOf(REALmovie movie, int32_t track);
// The handler of the track's media; null for a null track or no handler.
QTMediaHandler HandlerOf(QTTrack track);

// Tracks (tracks.cpp)
int32_t GetTrackVolume(REALmovie movie, int32_t track);
void SetTrackVolume(REALmovie movie, int32_t track, int32_t volume);
double GetTrackCreationTime(REALmovie movie, int32_t track);
double GetTrackModificationTime(REALmovie movie, int32_t track);
RBBoolean GetTrackEnabled(REALmovie movie, int32_t track);
void SetTrackEnabled(REALmovie movie, int32_t track, RBBooleanArg enabled);
int32_t GetTrackEnabledInteger(REALmovie movie, int32_t track);
void SetTrackUsage(REALmovie movie, int32_t track, int32_t usage);
int32_t GetTrackDuration(REALmovie movie, int32_t track);
int32_t GetTrackOffset(REALmovie movie, int32_t track);
void SetTrackOffset(REALmovie movie, int32_t track, int32_t offset);
int32_t GetTrackLayer(REALmovie movie, int32_t track);
void SetTrackLayer(REALmovie movie, int32_t track, int32_t layer);

// Media (media.cpp)
REALstring GetMovieTrackMediaType(REALmovie movie, int32_t track);
double GetMediaCreationTime(REALmovie movie, int32_t track);
double GetMediaModificationTime(REALmovie movie, int32_t track);
int32_t SetMediaTimeScale(REALmovie movie, int32_t track);
double GetMediaDuration(REALmovie movie, int32_t track);

// Media handlers (media_handlers.cpp)
int32_t MediaGetEffectiveVolume(REALmovie movie, int32_t track);
void MediaGSetVolume(REALmovie movie, int32_t track, int32_t volume);
int32_t MediaGetSoundBass(REALmovie movie, int32_t track);
void MediaSetSoundBass(REALmovie movie, int32_t track, int32_t bass);
int32_t MediaGetSoundTreble(REALmovie movie, int32_t track);
void MediaSetSoundTreble(REALmovie movie, int32_t track, int32_t treble);
int32_t MediaGetSoundBalance(REALmovie movie, int32_t track);
void MediaSetSoundBalance(REALmovie movie, int32_t track, int32_t balance);

}  // namespace movie
