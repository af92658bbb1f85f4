// A track's own settings: volume, dates, enabled state, usage, duration,
// offset and layer. Durations and offsets stay in the movie's time units.
#include "movie/tracks.h"

#include "movie/conversions.h"
#include "movie/host_objects.h"
#include "movie/quicktime.h"
#include "movie/values.h"

namespace movie {

QTTrack TrackOf(REALmovie movie, int32_t track) { return qt::GetMovieIndTrack(QuickTimeMovieOf(movie), track); }

QTMediaHandler HandlerOf(QTTrack track) { return track ? qt::GetMediaHandler(qt::GetTrackMedia(track)) : nullptr; }

// movie.GetTrackVolume(track) -> the track's 8.8 volume, sign-extended.
// 0 for a number that names no track.
int32_t GetTrackVolume(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? qt::GetTrackVolume(t) : 0;
}

// movie.SetTrackVolume(track, volume) -> the track's 8.8 volume, cut to 16 bits.
// Nothing for a number that names no track.
void SetTrackVolume(REALmovie movie, int32_t track, int32_t volume) {
    if (QTTrack t = TrackOf(movie, track)) qt::SetTrackVolume(t, Low16(volume));
}

// movie.GetTrackCreationTime(track) -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 for a number that names no track.
double GetTrackCreationTime(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? DateToDouble(qt::GetTrackCreationTime(t)) : 0.0;
}

// movie.GetTrackModificationTime(track) -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 for a number that names no track.
double GetTrackModificationTime(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? DateToDouble(qt::GetTrackModificationTime(t)) : 0.0;
}

// movie.GetTrackEnabled(track) As Boolean -> whether the track is enabled.
// False for a number that names no track.
RBBoolean GetTrackEnabled(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t && qt::GetTrackEnabled(t) ? 1 : 0;
}

// movie.SetTrackEnabled(track, b) -> enables or disables it (the low byte of b counts).
// Nothing for a number that names no track.
void SetTrackEnabled(REALmovie movie, int32_t track, RBBooleanArg enabled) {
    if (QTTrack t = TrackOf(movie, track)) qt::SetTrackEnabled(t, BooleanByte(enabled) != 0);
}

// movie.GetTrackEnabled(track) As Integer -> 1 for an enabled track, else 0.
// 0 for a number that names no track.
int32_t GetTrackEnabledInteger(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t && qt::GetTrackEnabled(t) ? 1 : 0;
}

// movie.SetTrackUsage(track, Usage) -> the track's 32-bit usage flags.
// Nothing for a number that names no track.
void SetTrackUsage(REALmovie movie, int32_t track, int32_t usage) {
    if (QTTrack t = TrackOf(movie, track)) qt::SetTrackUsage(t, usage);
}

// movie.GetTrackDuration(track) -> its length in the movie's time units.
// 0 for a number that names no track.
int32_t GetTrackDuration(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? qt::GetTrackDuration(t) : 0;
}

// movie.GetTrackOffset(track) -> where it starts, in the movie's time units.
// 0 for a number that names no track.
int32_t GetTrackOffset(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? qt::GetTrackOffset(t) : 0;
}

// movie.SetTrackOffset(track, Offset) -> where it starts, in the movie's time units.
// Nothing for a number that names no track.
void SetTrackOffset(REALmovie movie, int32_t track, int32_t offset) {
    if (QTTrack t = TrackOf(movie, track)) qt::SetTrackOffset(t, offset);
}

// movie.GetTrackLayer(track) -> its 16-bit layer, sign-extended.
// 0 for a number that names no track.
int32_t GetTrackLayer(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? qt::GetTrackLayer(t) : 0;
}

// movie.SetTrackLayer(track, Layer) -> its layer, cut to 16 bits.
// Nothing for a number that names no track.
void SetTrackLayer(REALmovie movie, int32_t track, int32_t layer) {
    if (QTTrack t = TrackOf(movie, track)) qt::SetTrackLayer(t, Low16(layer));
}

}  // namespace movie
