// Movie files as QuickTime lays them out: a 'moov' atom that describes the
// movie (mvhd), each track (trak: tkhd, an edit list, and mdia with mdhd,
// hdlr and the sample tables of minf), and in a self-contained file an
// 'mdat' atom holding the media data. Plain records and bytes: nothing here
// knows the stand-in's movie model or any file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "contracts/quicktime_dispatch.h"

namespace qtfile {

constexpr uint32_t kMovieAtom = QT_FOUR_CC('m', 'o', 'o', 'v');
constexpr uint32_t kMediaDataAtom = QT_FOUR_CC('m', 'd', 'a', 't');
constexpr uint32_t kFreeAtom = QT_FOUR_CC('f', 'r', 'e', 'e');

// Data references: an alias with flag 1 is the file itself; the stand-in's
// own frames ('kpft') are generated on demand, frame i tagged firstTag + i.
constexpr uint32_t kAliasDataRef = QT_FOUR_CC('a', 'l', 'i', 's');
constexpr uint32_t kSelfReference = 1;
constexpr uint32_t kStandInFrames = QT_FOUR_CC('k', 'p', 'f', 't');

// Sample formats: raw 24-bit RGB frames, top row first; 16-bit big-endian
// mono sound; and the stand-in's blank media, one byte per sample.
constexpr uint32_t kRawFrames = QT_FOUR_CC('r', 'a', 'w', ' ');
constexpr uint32_t kTwosSound = QT_FOUR_CC('t', 'w', 'o', 's');
constexpr uint32_t kBlankMedia = QT_FOUR_CC('k', 'p', 'b', 'k');

// `duration` movie units of the media from mediaTime (media units) at rate
// 1, or empty time when mediaTime is -1.
struct Edit {
    int32_t duration = 0;
    int32_t mediaTime = -1;
};

struct DataRef {
    uint32_t type = kAliasDataRef;
    uint32_t flags = kSelfReference;
    int32_t firstTag = 0;  // kStandInFrames only
};

struct Description {
    uint32_t format = kBlankMedia;
    uint16_t dataRef = 1;  // from 1
    uint16_t width = 0, height = 0;  // kRawFrames
    uint32_t rate = 0;               // kTwosSound: samples per second
    bool operator==(const Description &o) const {
        return format == o.format && dataRef == o.dataRef && width == o.width && height == o.height && rate == o.rate;
    }
};

// `samples` samples of one duration and one size, back to back from
// `offset` in the data reference of their description.
struct Chunk {
    uint32_t description = 1;  // from 1
    uint32_t samples = 0;
    uint32_t sampleDuration = 0;  // media units
    uint32_t sampleSize = 0;      // bytes
    uint32_t offset = 0;
};

struct TrackImage {
    uint32_t id = 0;
    uint32_t flags = 1;  // 1 enabled; 2, 4, 8 in movie, preview, poster
    uint32_t created = 0, modified = 0;
    uint32_t duration = 0;  // movie units, the edits' total
    int16_t layer = 0;
    int16_t volume = 0;
    uint16_t width = 0, height = 0;  // pixels
    std::vector<Edit> edits;

    OSType mediaType = 0;
    TimeScale mediaScale = 600;
    uint32_t mediaCreated = 0, mediaModified = 0;
    uint32_t mediaDuration = 0;  // media units
    int16_t balance = 0;         // sound
    std::vector<DataRef> dataRefs;
    std::vector<Description> descriptions;
    std::vector<Chunk> chunks;
};

struct MovieImage {
    uint32_t created = 0, modified = 0;
    TimeScale scale = 600;
    uint32_t duration = 0;
    Fixed preferredRate = 0x10000;
    int16_t preferredVolume = 256;
    int16_t left = 0, top = 0;  // the movie matrix's translation
    TimeValue poster = 0, selectionStart = 0, selectionDuration = 0, time = 0;
    std::vector<TrackImage> tracks;
};

// The 'moov' atom of a movie, header included.
std::vector<uint8_t> MovieAtom(const MovieImage &movie);

// Reads a 'moov' atom, header included. False for anything that is not a
// movie atom this reader can follow; it never reads outside the bytes.
bool ReadMovieAtom(const uint8_t *bytes, size_t size, MovieImage &movie);

// An atom header at the start of `bytes` (8 bytes, or 16 with a 64-bit
// size), in a container of which `room` bytes remain from the atom's start.
// Size 0 runs to the container's end. False when the header does not fit.
struct AtomHeader {
    uint32_t type = 0;
    uint64_t size = 0;        // header included
    uint32_t headerSize = 8;  // 8 or 16
};
bool ReadAtomHeader(const uint8_t *bytes, size_t available, uint64_t room, AtomHeader &header);

}  // namespace qtfile
