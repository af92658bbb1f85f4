// The calls on tracks and media.
#include <cstring>

#include "platform/quicktime/dispatch.h"

namespace qtmodel {

namespace {

// The length comes from TrackDuration each time, not from a stored field like the offset or
// volume; a handle that yields no track gives 0.
intptr_t GetTrackDuration(Call &c) {
    Track *t = c.track(0);
    return t ? TrackDuration(*t) : 0;
}

intptr_t GetTrackMedia(Call &c) {
    Track *t = c.track(0);
    // The handle is the address of a member inside the track, so it is valid only as long as the
    // track and must not be freed by itself.
    return t && t->hasMedia ? reinterpret_cast<intptr_t>(&t->media) : 0;
}

intptr_t SetMediaTimeScale(Call &c) {
    Media *m = c.media(0);
    TimeScale scale = c.i32(1);
    if (!m) return 0;
    // Refused before the store, so after a scale of 0 or -600 the media still has its old one.
    if (scale <= 0) return c.fail();
    m->scale = scale;
    return 0;
}

intptr_t GetMediaDuration(Call &c) {
    Media *m = c.media(0);
    // A media keeps no length of its own: it is worked out from the owning track, so the back
    // pointer must be set.
    return m ? MediaDuration(*m->track) : 0;
}

// The creator name is a length byte and the text, as QuickTime writes it.
intptr_t GetMediaHandlerDescription(Call &c) {
    Media *m = c.media(0);
    OSType *type = c.output<OSType>(1);
    uint8_t *creatorName = c.pointer<uint8_t>(2);
    OSType *manufacturer = c.pointer<OSType>(3);
    if (!m) return 0;
    // Only the type is required; the name and manufacturer may be null and are then skipped.
    if (!type) return c.fail();
    *type = m->type;
    if (creatorName) {
        static const char kName[] = "Kaprel stand-in media handler";
        // The sizeof counts the closing NUL, so 30 - 1 = 29 is stored and 29 characters follow
        // without a NUL. The caller's buffer needs 30 bytes, and a longer name must stay within
        // 255.
        creatorName[0] = sizeof kName - 1;
        std::memcpy(creatorName + 1, kName, sizeof kName - 1);
    }
    if (manufacturer) *manufacturer = QT_FOUR_CC('k', 'p', 'r', 'l');
    return 0;
}

intptr_t GetMediaHandler(Call &c) {
    Media *m = c.media(0);
    if (!m) return 0;
    // A media without a handler gives 0 without going through fail.
    return m->hasHandler ? reinterpret_cast<intptr_t>(&m->handler) : 0;
}

}  // namespace

// The number in each row is the argument count and must cover the highest index its function
// reads: GetMediaHandlerDescription reads 0 to 3, hence 4. Plain fields share the GetField and
// SetField templates.
const std::vector<Row> &TrackRows() {
    static const std::vector<Row> rows = {
        {kQTGetTrackVolume, "GetTrackVolume", 1, false, &GetField<&Track::volume>},
        {kQTSetTrackVolume, "SetTrackVolume", 2, false, &SetField<&Track::volume>},
        {kQTGetTrackCreationTime, "GetTrackCreationTime", 1, false, &GetField<&Track::created>},
        {kQTGetTrackModificationTime, "GetTrackModificationTime", 1, false, &GetField<&Track::modified>},
        {kQTGetTrackEnabled, "GetTrackEnabled", 1, false, &GetField<&Track::enabled>},
        {kQTSetTrackEnabled, "SetTrackEnabled", 2, false, &SetField<&Track::enabled>},
        {kQTSetTrackUsage, "SetTrackUsage", 2, false, &SetField<&Track::usage>},
        {kQTGetTrackDuration, "GetTrackDuration", 1, false, &GetTrackDuration},
        {kQTGetTrackOffset, "GetTrackOffset", 1, false, &GetField<&Track::offset>},
        {kQTSetTrackOffset, "SetTrackOffset", 2, false, &SetField<&Track::offset>},
        {kQTGetTrackLayer, "GetTrackLayer", 1, false, &GetField<&Track::layer>},
        {kQTSetTrackLayer, "SetTrackLayer", 2, false, &SetField<&Track::layer>},
        {kQTGetTrackMedia, "GetTrackMedia", 1, false, &GetTrackMedia},
        {kQTGetMediaCreationTime, "GetMediaCreationTime", 1, false, &GetField<&Media::created>},
        {kQTGetMediaModificationTime, "GetMediaModificationTime", 1, false, &GetField<&Media::modified>},
        {kQTGetMediaTimeScale, "GetMediaTimeScale", 1, false, &GetField<&Media::scale>},
        {kQTSetMediaTimeScale, "SetMediaTimeScale", 2, false, &SetMediaTimeScale},
        {kQTGetMediaDuration, "GetMediaDuration", 1, false, &GetMediaDuration},
        {kQTGetMediaHandlerDescription, "GetMediaHandlerDescription", 4, false, &GetMediaHandlerDescription},
        {kQTGetMediaHandler, "GetMediaHandler", 1, false, &GetMediaHandler},
    };
    return rows;
}

}  // namespace qtmodel
