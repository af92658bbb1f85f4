// The sound settings of a track's media handler: volume, bass, treble and
// balance, 16-bit values as the handler gives and takes them.
#include "movie/quicktime.h"
#include "movie/tracks.h"
#include "movie/values.h"

namespace movie {

namespace {

using GetValue = ComponentResult (*)(QTMediaHandler, int16_t *);
using SetValue = ComponentResult (*)(QTMediaHandler, int16_t);

// A value the handler fills, preset 0.
int32_t HandlerValue(REALmovie movie, int32_t track, GetValue get) {
    QTMediaHandler handler = HandlerOf(TrackOf(movie, track));
    int16_t value = 0;
    if (handler) get(handler, &value);
    return value;
}

void SetHandlerValue(REALmovie movie, int32_t track, SetValue set, int32_t value) {
    if (QTMediaHandler handler = HandlerOf(TrackOf(movie, track))) set(handler, Low16(value));
}

struct BassAndTreble {
    bool read;
    int16_t bass, treble;
};

// Both values, each preset 0; `read` when the handler's 16-bit error, the
// low half of its result, is 0.
BassAndTreble ReadBassAndTreble(QTMediaHandler handler) {
    BassAndTreble sound = {false, 0, 0};
    if (handler) sound.read = Low16(qt::MediaGetSoundBassAndTreble(handler, &sound.bass, &sound.treble)) == 0;
    return sound;
}

// The two are set together: the one not changed goes back as it was read.
void SetBassOrTreble(REALmovie movie, int32_t track, int16_t BassAndTreble::*tone, int32_t value) {
    QTMediaHandler handler = HandlerOf(TrackOf(movie, track));
    BassAndTreble sound = ReadBassAndTreble(handler);
    if (!sound.read) return;
    sound.*tone = Low16(value);
    qt::MediaSetSoundBassAndTreble(handler, sound.bass, sound.treble);
}

}  // namespace

// movie.MediaGetEffectiveVolume(track) -> the 8.8 volume the media plays at.
// 0 for a number that names no track, or a media without a handler.
int32_t MediaGetEffectiveVolume(REALmovie movie, int32_t track) {
    return HandlerValue(movie, track, &qt::MediaGetEffectiveVolume);
}

// movie.MediaGSetVolume(track, volume) -> the handler's 8.8 volume, cut to 16 bits.
// Nothing for a number that names no track, or a media without a handler.
void MediaGSetVolume(REALmovie movie, int32_t track, int32_t volume) {
    SetHandlerValue(movie, track, &qt::MediaGSetVolume, volume);
}

// movie.MediaGetSoundBass(track) -> the handler's bass.
// 0 for a number that names no track, a media without a handler, or bass it cannot give.
int32_t MediaGetSoundBass(REALmovie movie, int32_t track) {
    return ReadBassAndTreble(HandlerOf(TrackOf(movie, track))).bass;
}

// movie.MediaSetSoundBass(track, bass) -> the bass, cut to 16 bits; the treble stays.
// Nothing for a number that names no track, a media without a handler, or settings it cannot read.
void MediaSetSoundBass(REALmovie movie, int32_t track, int32_t bass) {
    SetBassOrTreble(movie, track, &BassAndTreble::bass, bass);
}

// movie.MediaGetSoundTreble(track) -> the handler's treble.
// 0 for a number that names no track, a media without a handler, or treble it cannot give.
int32_t MediaGetSoundTreble(REALmovie movie, int32_t track) {
    return ReadBassAndTreble(HandlerOf(TrackOf(movie, track))).treble;
}

// movie.MediaSetSoundTreble(track, bass) -> the treble (its second argument), cut to 16 bits; the bass stays.
// Nothing for a number that names no track, a media without a handler, or settings it cannot read.
void MediaSetSoundTreble(REALmovie movie, int32_t track, int32_t treble) {
    SetBassOrTreble(movie, track, &BassAndTreble::treble, treble);
}

// movie.MediaGetSoundBalance(track) -> the handler's balance, 0 centred.
// 0 for a number that names no track, a media without a handler, or balance it cannot give.
int32_t MediaGetSoundBalance(REALmovie movie, int32_t track) {
    return HandlerValue(movie, track, &qt::MediaGetSoundBalance);
}

// movie.MediaSetSoundBalance(track, balance) -> the handler's balance, cut to 16 bits.
// Nothing for a number that names no track, or a media without a handler.
void MediaSetSoundBalance(REALmovie movie, int32_t track, int32_t balance) {
    SetHandlerValue(movie, track, &qt::MediaSetSoundBalance, balance);
}

}  // namespace movie
