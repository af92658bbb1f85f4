// The media handler's component calls. Every handler takes a volume; only
// a sound media's handler has balance, bass and treble.
#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// The handler of a call, or null when it is missing or not a sound handler
// (the call's result is then in `result`).
MediaHandler *SoundHandler(Call &c, intptr_t &result) {
    MediaHandler *h = c.handler(0);
    if (!h) {
        // The call's error is already set by handler(), so only the result is needed here.
        result = kQTParamErr;
        return nullptr;
    }
    if (h->media->type != kQTSoundMediaType) {
        // Set in both places: the result goes back to the caller, and the call's error is what the
        // dispatcher keeps for GetMoviesError.
        c.error = QT_BAD_COMPONENT_SELECTOR;
        result = QT_BAD_COMPONENT_SELECTOR;
        return nullptr;
    }
    result = kQTNoErr;
    return h;
}

intptr_t MediaGSetVolume(Call &c) {
    MediaHandler *h = c.handler(0);
    int16_t volume = c.i16(1);
    if (!h) return kQTParamErr;
    h->volume = volume;
    return kQTNoErr;
}

// The handler's volume is scaled by its track's, with 256 as full volume: 128 on both gives 128 *
// 128 / 256 = 64. The product is taken in 32 bits, and the movie's own volume plays no part.
intptr_t MediaGetEffectiveVolume(Call &c) {
    MediaHandler *h = c.handler(0);
    int16_t *volume = c.output<int16_t>(1);
    if (!h) return kQTParamErr;
    if (!volume) return c.failWith();
    *volume = static_cast<int16_t>(int32_t(h->volume) * h->media->track->volume / 256);
    return kQTNoErr;
}

intptr_t MediaGetSoundBalance(Call &c) {
    intptr_t result;
    MediaHandler *h = SoundHandler(c, result);
    int16_t *balance = c.output<int16_t>(1);
    // A wrong handler is reported ahead of a missing output pointer.
    if (!h) return result;
    if (!balance) return c.failWith();
    *balance = h->balance;
    return kQTNoErr;
}

intptr_t MediaSetSoundBalance(Call &c) {
    intptr_t result;
    MediaHandler *h = SoundHandler(c, result);
    int16_t balance = c.i16(1);
    if (!h) return result;
    h->balance = balance;
    return kQTNoErr;
}

intptr_t MediaGetSoundBassAndTreble(Call &c) {
    intptr_t result;
    MediaHandler *h = SoundHandler(c, result);
    int16_t *bass = c.output<int16_t>(1);
    int16_t *treble = c.output<int16_t>(2);
    if (!h) return result;
    // Both pointers are needed; with either one missing, neither value is written.
    if (!bass || !treble) return c.failWith();
    *bass = h->bass;
    *treble = h->treble;
    return kQTNoErr;
}

intptr_t MediaSetSoundBassAndTreble(Call &c) {
    intptr_t result;
    MediaHandler *h = SoundHandler(c, result);
    // Arguments are read before the handler is tested, so values out of range are noted even when
    // the call fails.
    int16_t bass = c.i16(1), treble = c.i16(2);
    if (!h) return result;
    h->bass = bass;
    h->treble = treble;
    return kQTNoErr;
}

}  // namespace

// The argument counts include the instance but not the component selector, which Dispatch has
// taken out by then.
const std::vector<Row> &MediaHandlerRows() {
    static const std::vector<Row> rows = {
        {kQTMediaGSetVolume, "MediaGSetVolume", 2, true, &MediaGSetVolume},
        {kQTMediaGetEffectiveVolume, "MediaGetEffectiveVolume", 2, true, &MediaGetEffectiveVolume},
        {kQTMediaGetSoundBalance, "MediaGetSoundBalance", 2, true, &MediaGetSoundBalance},
        {kQTMediaSetSoundBalance, "MediaSetSoundBalance", 2, true, &MediaSetSoundBalance},
        {kQTMediaGetSoundBassAndTreble, "MediaGetSoundBassAndTreble", 3, true, &MediaGetSoundBassAndTreble},
        {kQTMediaSetSoundBassAndTreble, "MediaSetSoundBassAndTreble", 3, true, &MediaSetSoundBassAndTreble},
    };
    return rows;
}

}  // namespace qtmodel
