// A track's media: its type, dates, time scale and duration. The media is
// taken as the track gives it, untested.
#include "host/services.h"
#include "movie/conversions.h"
#include "movie/quicktime.h"
#include "movie/tracks.h"
#include "movie/values.h"

namespace movie {

// movie.GetMovieTrackMediaType(track) -> the media type's four characters, "vide", "soun", ...
// nil for a number that names no track; "" when QuickTime gives no type.
REALstring GetMovieTrackMediaType(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    if (!t) return nullptr;
    OSType type = 0;
    qt::GetMediaHandlerDescription(qt::GetTrackMedia(t), &type, nullptr, nullptr);
    if (type == 0) return host::REALBuildString(nullptr, 0);
    const char code[4] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                          static_cast<char>(type)};  // most significant byte first, as the code is written
    return host::REALBuildString(code, 4);
}

// movie.GetMediaCreationTime(track) -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 for a number that names no track.
double GetMediaCreationTime(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? DateToDouble(qt::GetMediaCreationTime(qt::GetTrackMedia(t))) : 0.0;
}

// movie.GetMediaModificationTime(track) -> QuickTime's date, its unsigned seconds unchanged.
// 0.0 for a number that names no track.
double GetMediaModificationTime(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? DateToDouble(qt::GetMediaModificationTime(qt::GetTrackMedia(t))) : 0.0;
}

// movie.SetMediaTimeScale(track) -> the media's time scale, left as it is: no new scale is passed.
// 0 for a number that names no track.
int32_t SetMediaTimeScale(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    return t ? qt::GetMediaTimeScale(qt::GetTrackMedia(t)) : 0;
}

// movie.GetMediaDuration(track) -> the media's length in whole seconds, truncated.
// 0.0 for a number that names no track, and for a time scale of 0.
double GetMediaDuration(REALmovie movie, int32_t track) {
    QTTrack t = TrackOf(movie, track);
    if (!t) return 0.0;
    QTMedia media = qt::GetTrackMedia(t);
    TimeScale scale = qt::GetMediaTimeScale(media);
    TimeValue duration = qt::GetMediaDuration(media);
    return WholeSeconds(duration, scale);
}

}  // namespace movie
