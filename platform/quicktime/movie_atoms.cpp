// Writing and reading the movie atom. Every number is big-endian; every
// atom the reader enters is checked against the bytes of its container.
#include "platform/quicktime/movie_atoms.h"

#include <cstring>
#include <utility>

namespace qtfile {

namespace {

// Atom types are written by U32 with the high byte first and compared after BigEndian32 has read
// them the same way, so both sides must build their codes through this one helper to agree.
constexpr uint32_t Code(char a, char b, char c, char d) { return QT_FOUR_CC(a, b, c, d); }

const uint32_t kMovieHeader = Code('m', 'v', 'h', 'd');
const uint32_t kTrack = Code('t', 'r', 'a', 'k');
const uint32_t kTrackHeader = Code('t', 'k', 'h', 'd');
const uint32_t kEdits = Code('e', 'd', 't', 's');
const uint32_t kEditList = Code('e', 'l', 's', 't');
const uint32_t kMedia = Code('m', 'd', 'i', 'a');
const uint32_t kMediaHeader = Code('m', 'd', 'h', 'd');
const uint32_t kHandler = Code('h', 'd', 'l', 'r');
const uint32_t kMediaInfo = Code('m', 'i', 'n', 'f');
const uint32_t kVideoHeader = Code('v', 'm', 'h', 'd');
const uint32_t kSoundHeader = Code('s', 'm', 'h', 'd');
const uint32_t kBaseHeader = Code('g', 'm', 'h', 'd');
const uint32_t kBaseInfo = Code('g', 'm', 'i', 'n');
const uint32_t kDataInfo = Code('d', 'i', 'n', 'f');
const uint32_t kDataRefs = Code('d', 'r', 'e', 'f');
const uint32_t kSampleTable = Code('s', 't', 'b', 'l');
const uint32_t kDescriptions = Code('s', 't', 's', 'd');
const uint32_t kTimeToSample = Code('s', 't', 't', 's');
const uint32_t kSampleToChunk = Code('s', 't', 's', 'c');
const uint32_t kSampleSizes = Code('s', 't', 's', 'z');
const uint32_t kChunkOffsets = Code('s', 't', 'c', 'o');
// These two are component types, not atom types. Both handler atoms of a track have the type hdlr,
// and this field is what tells the media handler from the data handler.
const uint32_t kMediaHandlerType = Code('m', 'h', 'l', 'r');
const uint32_t kDataHandlerType = Code('d', 'h', 'l', 'r');
const uint32_t kManufacturer = Code('k', 'p', 'r', 'l');

// 1.0 in 16.16 fixed point. It serves as the matrix scale and as the only edit rate that is
// written or accepted.
constexpr uint32_t kFixedOne = 0x10000;
constexpr int16_t kDitherCopy = 0x40;

// --- writing -------------------------------------------------------------

class Writer {
public:
    // The cast keeps the low eight bits, which is why U16 and U32 can pass down wider values
    // without masking them.
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v) {
        U16(v >> 16);
        U16(v);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // The length goes into one byte, so the text may have at most 255 bytes. A fixed field counts
    // that length byte: an empty text in a field of 32 gives one zero length and 31 bytes of
    // padding. Text longer than the field is not cut.
    void PascalString(const char *text, size_t field) {  // field 0: as long as the text
        size_t n = std::strlen(text);
        U8(static_cast<uint32_t>(n));
        bytes.insert(bytes.end(), text, text + n);
        if (field > n + 1) Zeros(field - n - 1);
    }
    // An atom whose size is filled in by Close.
    size_t Open(uint32_t type) {
        // The returned offset, not a pointer, marks the atom, because later writes may reallocate
        // the vector. Each Open needs one Close with this offset.
        size_t at = bytes.size();
        U32(0);
        U32(type);
        return at;
    }
    // A full atom carries a version in the top byte and flags in the low 24 bits. Callers that
    // pass stored flags mask them with 0xFFFFFF so that they can't spill into the version.
    size_t OpenFull(uint32_t type, uint32_t versionAndFlags) {
        size_t at = Open(type);
        U32(versionAndFlags);
        return at;
    }
    // The size runs from the atom's start to the current end of the bytes, header included, so
    // inner atoms must be closed before the outer one and before anything that follows them is
    // written. An atom opened at 100 and closed at 140 gets 40, stored as 00 00 00 28. The size
    // must fit 32 bits.
    void Close(size_t at) {
        uint32_t size = static_cast<uint32_t>(bytes.size() - at);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    }
    void Matrix(int16_t left, int16_t top) {
        // Three rows of three entries: the first two columns are 16.16 and the last is 2.30, where
        // 0x40000000 is 1.0. The offsets stand in entries six and seven, where ReadMovieHeader
        // looks for them. Multiplying by 65536 scales negative offsets without shifting a negative
        // number: -3 becomes 0xFFFD0000.
        const uint32_t m[9] = {kFixedOne, 0, 0, 0, kFixedOne, 0, static_cast<uint32_t>(int32_t(left) * 65536),
                               static_cast<uint32_t>(int32_t(top) * 65536), 0x40000000};
        for (uint32_t v : m) U32(v);
    }

    std::vector<uint8_t> bytes;
};

// The fields have fixed places, and the whole atom is 108 bytes. ReadMovieHeader skips by byte
// counts, so a change of order or width here has to be made there too.
void WriteMovieHeader(Writer &w, const MovieImage &m) {
    size_t at = w.OpenFull(kMovieHeader, 0);
    w.U32(m.created);
    w.U32(m.modified);
    w.U32(static_cast<uint32_t>(m.scale));
    w.U32(m.duration);
    w.U32(static_cast<uint32_t>(m.preferredRate));
    w.U16(static_cast<uint16_t>(m.preferredVolume));
    w.Zeros(10);
    w.Matrix(m.left, m.top);
    w.U32(0);  // preview time
    w.U32(0);  // preview duration
    w.U32(static_cast<uint32_t>(m.poster));
    w.U32(static_cast<uint32_t>(m.selectionStart));
    w.U32(static_cast<uint32_t>(m.selectionDuration));
    w.U32(static_cast<uint32_t>(m.time));
    // The count plus one is a free id only while the tracks are numbered from 1 without gaps:
    // three tracks give 4. The reader does not keep this field.
    w.U32(static_cast<uint32_t>(m.tracks.size() + 1));  // next track id
    w.Close(at);
}

void WriteTrackHeader(Writer &w, const TrackImage &t) {
    size_t at = w.OpenFull(kTrackHeader, t.flags & 0xFFFFFF);
    w.U32(t.created);
    w.U32(t.modified);
    w.U32(t.id);
    w.U32(0);
    w.U32(t.duration);
    w.Zeros(8);
    w.U16(static_cast<uint16_t>(t.layer));
    w.U16(0);  // alternate group
    w.U16(static_cast<uint16_t>(t.volume));
    w.U16(0);
    w.Matrix(0, 0);
    // Sizes are 16.16 with no fraction, so 320 is stored as 0x01400000. The widening comes before
    // the shift to keep the arithmetic unsigned.
    w.U32(uint32_t(t.width) << 16);
    w.U32(uint32_t(t.height) << 16);
    w.Close(at);
}

// An edit takes twelve bytes: its length in movie time, its start in media time, and a rate. A
// media time of -1 marks empty time. A track without edits still gets a list, with a count of
// zero.
void WriteEdits(Writer &w, const TrackImage &t) {
    size_t edts = w.Open(kEdits);
    size_t elst = w.OpenFull(kEditList, 0);
    w.U32(static_cast<uint32_t>(t.edits.size()));
    for (const Edit &e : t.edits) {
        w.U32(static_cast<uint32_t>(e.duration));
        w.U32(static_cast<uint32_t>(e.mediaTime));
        w.U32(kFixedOne);
    }
    w.Close(elst);
    w.Close(edts);
}

void WriteHandler(Writer &w, uint32_t componentType, uint32_t subtype, const char *name) {
    size_t at = w.OpenFull(kHandler, 0);
    w.U32(componentType);
    w.U32(subtype);
    w.U32(kManufacturer);
    w.U32(0);  // flags
    w.U32(0);  // flags mask
    w.PascalString(name, 0);
    w.Close(at);
}

// The media information starts with a header that depends on the media type. Video and sound have
// their own; every other type gets the base header, which nests one full atom in a plain one.
void WriteMediaInfoHeader(Writer &w, const TrackImage &t) {
    if (t.mediaType == kQTVideoMediaType) {
        size_t at = w.OpenFull(kVideoHeader, 1);
        w.U16(kDitherCopy);
        for (int i = 0; i < 3; ++i) w.U16(0x8000);  // op colour
        w.Close(at);
    } else if (t.mediaType == kQTSoundMediaType) {
        size_t at = w.OpenFull(kSoundHeader, 0);
        w.U16(static_cast<uint16_t>(t.balance));
        w.U16(0);
        w.Close(at);
    } else {
        size_t gmhd = w.Open(kBaseHeader);
        size_t gmin = w.OpenFull(kBaseInfo, 0);
        w.U16(kDitherCopy);
        for (int i = 0; i < 3; ++i) w.U16(0x8000);
        w.U16(static_cast<uint16_t>(t.balance));
        w.U16(0);
        w.Close(gmin);
        w.Close(gmhd);
    }
}

void WriteDataRefs(Writer &w, const TrackImage &t) {
    size_t dinf = w.Open(kDataInfo);
    size_t dref = w.OpenFull(kDataRefs, 0);
    w.U32(static_cast<uint32_t>(t.dataRefs.size()));
    for (const DataRef &r : t.dataRefs) {
        // Each reference is itself a full atom named by its type. It is twelve bytes long, or
        // sixteen when it is of the kStandInFrames type and the first tag follows; ReadDataRefs
        // makes the same distinction.
        size_t at = w.OpenFull(r.type, r.flags & 0xFFFFFF);
        if (r.type == kStandInFrames) w.U32(static_cast<uint32_t>(r.firstTag));
        w.Close(at);
    }
    w.Close(dref);
    w.Close(dinf);
}

void WriteDescription(Writer &w, const Description &d) {
    // The common part is 16 bytes: the atom header, six reserved bytes and the index of the data
    // reference. Raw frames add 70 bytes and twos sound adds 20. Any other format ends after the
    // common part.
    size_t at = w.Open(d.format);
    w.Zeros(6);
    w.U16(d.dataRef);
    if (d.format == kRawFrames) {
        w.U16(0);  // version
        w.U16(0);  // revision
        w.U32(kManufacturer);
        w.U32(0);  // temporal quality
        w.U32(0);  // spatial quality
        w.U16(d.width);
        w.U16(d.height);
        w.U32(72 << 16);  // resolution, dots per inch
        w.U32(72 << 16);
        w.U32(0);  // data size
        w.U16(1);  // frames per sample
        w.PascalString("", 32);
        w.U16(24);      // depth
        w.U16(0xFFFF);  // no colour table
    } else if (d.format == kTwosSound) {
        w.U16(0);  // version
        w.U16(0);  // revision
        w.U32(0);  // vendor
        w.U16(1);  // channels
        w.U16(16);  // bits per sample
        w.U16(0);  // compression id
        w.U16(0);  // packet size
        // A rate has only 16 bits before the point. 44100 fits and becomes 0xAC440000, while 96000
        // would lose its high bits in the shift, so zero is stored and read back in its place.
        w.U32(d.rate <= 0xFFFF ? d.rate << 16 : 0);  // 16.16
    }
    w.Close(at);
}

// Runs of equal values, as stts and stsc keep them.
template <typename Key, typename Emit>
void Runs(const std::vector<Chunk> &chunks, Key key, Emit emit) {
    // Calls emit(i, j) for each longest run of neighbours with equal keys, j being one past its
    // end. Keys 20, 20, 10 give (0, 2) and (2, 3). Without chunks emit is not called.
    size_t i = 0;
    while (i < chunks.size()) {
        size_t j = i + 1;
        while (j < chunks.size() && key(chunks[j]) == key(chunks[i])) ++j;
        emit(i, j);
        i = j;
    }
}

// Turns the chunk list into the five tables of a sample table. It relies on every sample of a
// chunk having the same duration and size, since a chunk stores one value of each. FoldChunks does
// the reverse.
void WriteSampleTable(Writer &w, const TrackImage &t) {
    const std::vector<Chunk> &chunks = t.chunks;
    size_t stbl = w.Open(kSampleTable);

    size_t stsd = w.OpenFull(kDescriptions, 0);
    w.U32(static_cast<uint32_t>(t.descriptions.size()));
    for (const Description &d : t.descriptions) WriteDescription(w, d);
    w.Close(stsd);

    // Time to sample: consecutive chunks of one sample duration share a run.
    std::vector<std::pair<uint32_t, uint32_t>> times;
    Runs(chunks, [](const Chunk &c) { return c.sampleDuration; }, [&](size_t i, size_t j) {
        uint32_t count = 0;
        // A run counts samples, not chunks. Chunks of 30, 30 and 10 samples with durations 20, 20
        // and 40 become (60, 20) and (10, 40).
        for (size_t k = i; k < j; ++k) count += chunks[k].samples;
        times.push_back({count, chunks[i].sampleDuration});
    });
    size_t stts = w.OpenFull(kTimeToSample, 0);
    w.U32(static_cast<uint32_t>(times.size()));
    for (const auto &run : times) {
        w.U32(run.first);
        w.U32(run.second);
    }
    w.Close(stts);

    size_t stsc = w.OpenFull(kSampleToChunk, 0);
    std::vector<size_t> starts;
    // Both values are in the key because an entry states both, and a change in either one must
    // start a new entry.
    Runs(chunks, [](const Chunk &c) { return std::make_pair(c.samples, c.description); },
         [&](size_t i, size_t) { starts.push_back(i); });
    w.U32(static_cast<uint32_t>(starts.size()));
    for (size_t i : starts) {
        // Chunks are numbered from 1 here, and an entry holds until the next entry's first chunk.
        // Chunks of 30, 30 and 10 samples with one description give entries at chunks 1 and 3; the
        // last one runs to the end of the chunk offsets.
        w.U32(static_cast<uint32_t>(i + 1));
        w.U32(chunks[i].samples);
        w.U32(chunks[i].description);
    }
    w.Close(stsc);

    bool oneSize = true;
    uint32_t count = 0;
    for (const Chunk &c : chunks) {
        count += c.samples;
        if (c.sampleSize != chunks[0].sampleSize) oneSize = false;
    }
    size_t stsz = w.OpenFull(kSampleSizes, 0);
    // A nonzero size here stands for all samples and no table follows. When sizes differ, zero
    // announces a table with one entry per sample, so a chunk's size is repeated for each of its
    // samples.
    w.U32(oneSize && !chunks.empty() ? chunks[0].sampleSize : 0);
    w.U32(count);
    if (!oneSize)
        for (const Chunk &c : chunks)
            for (uint32_t k = 0; k < c.samples; ++k) w.U32(c.sampleSize);
    w.Close(stsz);

    size_t stco = w.OpenFull(kChunkOffsets, 0);
    w.U32(static_cast<uint32_t>(chunks.size()));
    for (const Chunk &c : chunks) w.U32(c.offset);
    w.Close(stco);

    w.Close(stbl);
}

void WriteTrack(Writer &w, const TrackImage &t) {
    size_t trak = w.Open(kTrack);
    WriteTrackHeader(w, t);
    WriteEdits(w, t);
    // The media header, media handler and media information are all required by ReadMedia. The
    // closes further down run from the innermost atom outwards, as the sizes need.
    size_t mdia = w.Open(kMedia);
    size_t mdhd = w.OpenFull(kMediaHeader, 0);
    w.U32(t.mediaCreated);
    w.U32(t.mediaModified);
    w.U32(static_cast<uint32_t>(t.mediaScale));
    w.U32(t.mediaDuration);
    w.U16(0);  // language
    w.U16(0);  // quality
    w.Close(mdhd);
    WriteHandler(w, kMediaHandlerType, t.mediaType, "Kaprel stand-in media handler");
    size_t minf = w.Open(kMediaInfo);
    WriteMediaInfoHeader(w, t);
    // The data handler's subtype follows the first data reference, or is the alias type when there
    // are none.
    WriteHandler(w, kDataHandlerType, t.dataRefs.empty() ? kAliasDataRef : t.dataRefs[0].type,
                 "Kaprel stand-in data handler");
    WriteDataRefs(w, t);
    WriteSampleTable(w, t);
    w.Close(minf);
    w.Close(mdia);
    w.Close(trak);
}

// --- reading -------------------------------------------------------------

class Reader {
public:
    // Failure is sticky: after one read past the end, all later reads return zero and don't move.
    // Callers can therefore read a row of fields and test ok() once, but must test it before they
    // use a count or an index. The bytes are borrowed, not copied.
    Reader(const uint8_t *bytes, size_t size) : p_(bytes), n_(size) {}
    bool ok() const { return ok_; }
    size_t left() const { return n_ - at_; }
    uint32_t U8() {
        if (!Need(1)) return 0;
        return p_[at_++];
    }
    uint32_t U16() {
        // The high half is read in its own statement because the order in which the operands of |
        // are evaluated is not fixed.
        uint32_t hi = U8();
        return (hi << 8) | U8();
    }
    uint32_t U32() {
        uint32_t hi = U16();
        return (hi << 16) | U16();
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    void Skip(size_t n) {
        if (Need(n)) at_ += n;
    }
    void Fail() { ok_ = false; }

private:
    bool Need(size_t n) {
        // The position is at most the size, so the subtraction can't wrap. Adding n to the
        // position instead could overflow for a huge n.
        if (!ok_ || n > n_ - at_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const uint8_t *p_;
    size_t n_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Calls visit(type, body, bodySize) for each atom in a container's body;
// false when an atom does not fit or a visit fails.
template <typename Visit>
bool EachAtom(const uint8_t *body, size_t size, Visit visit) {
    // The position moves forward by at least eight bytes a turn and stays within the container,
    // because ReadAtomHeader rejects sizes below the header or above the room. An atom of size
    // zero takes the rest of the container. A tail of fewer than eight bytes can't hold a header
    // and is ignored.
    size_t at = 0;
    while (size - at >= 8) {
        AtomHeader h;
        if (!ReadAtomHeader(body + at, size - at, size - at, h)) return false;
        if (!visit(h.type, body + at + h.headerSize, static_cast<size_t>(h.size - h.headerSize))) return false;
        at += static_cast<size_t>(h.size);
    }
    return at == size || size - at < 8;
}

bool ReadMovieHeader(const uint8_t *b, size_t n, MovieImage &m) {
    Reader r(b, n);
    // Later versions may lay out the fields differently, with 64-bit times for example, so the
    // fixed offsets below hold for version 0 alone.
    if (r.U8() != 0) return false;  // version 0 only
    r.Skip(3);
    m.created = r.U32();
    m.modified = r.U32();
    m.scale = r.I32();
    m.duration = r.U32();
    m.preferredRate = r.I32();
    m.preferredVolume = r.I16();
    r.Skip(10 + 24);  // reserved, the matrix's first six entries
    // The offsets are 16.16. Reading them as signed before the shift keeps the sign, so 0xFFFD0000
    // comes back as -3.
    m.left = static_cast<int16_t>(r.I32() >> 16);
    m.top = static_cast<int16_t>(r.I32() >> 16);
    r.Skip(4 + 8);  // w, preview
    m.poster = r.I32();
    m.selectionStart = r.I32();
    m.selectionDuration = r.I32();
    m.time = r.I32();
    return r.ok();
}

bool ReadTrackHeader(const uint8_t *b, size_t n, TrackImage &t) {
    Reader r(b, n);
    if (r.U8() != 0) return false;
    // The three flag bytes are read as two and one, since the version byte before them has already
    // been taken.
    t.flags = (r.U16() << 8);
    t.flags |= r.U8();
    t.created = r.U32();
    t.modified = r.U32();
    t.id = r.U32();
    r.Skip(4);
    t.duration = r.U32();
    r.Skip(8);
    t.layer = r.I16();
    r.Skip(2);
    t.volume = r.I16();
    r.Skip(2 + 36);
    t.width = static_cast<uint16_t>(r.U32() >> 16);
    t.height = static_cast<uint16_t>(r.U32() >> 16);
    return r.ok();
}

bool ReadEditList(const uint8_t *b, size_t n, TrackImage &t) {
    Reader r(b, n);
    if (r.U8() != 0) return false;
    r.Skip(3);
    uint32_t count = r.U32();
    // The count comes from the data, so it is held against the bytes that are left before the loop
    // starts. Dividing the remainder, rather than multiplying the count, avoids an overflow. The
    // other table readers do the same with their own entry sizes.
    if (!r.ok() || count > r.left() / 12) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Edit e;
        uint32_t duration = r.U32();
        e.mediaTime = r.I32();
        uint32_t rate = r.U32();
        // Durations must fit a signed 32-bit number, the only negative media time allowed is -1
        // for empty time, and edits at any rate but 1.0 are refused.
        if (duration > 0x7FFFFFFF || e.mediaTime < -1 || rate != kFixedOne) return false;
        e.duration = static_cast<int32_t>(duration);
        t.edits.push_back(e);
    }
    return r.ok();
}

bool ReadDataRefs(const uint8_t *b, size_t n, TrackImage &t) {
    Reader r(b, n);
    r.Skip(4);
    uint32_t count = r.U32();
    if (!r.ok() || count > r.left() / 12) return false;
    // The entries start after the version, flags and count, eight bytes in. They are walked by
    // their own sizes, so unknown types and extra bytes at an entry's end are passed over.
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        AtomHeader h;
        if (!ReadAtomHeader(b + at, n - at, n - at, h) || h.size < h.headerSize + 4) return false;
        Reader entry(b + at + h.headerSize, static_cast<size_t>(h.size - h.headerSize));
        DataRef ref;
        ref.type = h.type;
        ref.flags = entry.U32() & 0xFFFFFF;
        if (ref.type == kStandInFrames) ref.firstTag = entry.I32();
        if (!entry.ok()) return false;
        t.dataRefs.push_back(ref);
        at += static_cast<size_t>(h.size);
    }
    return true;
}

bool ReadDescriptions(const uint8_t *b, size_t n, TrackImage &t) {
    Reader r(b, n);
    r.Skip(4);
    uint32_t count = r.U32();
    // Sixteen bytes is the smallest entry: atom header, reserved bytes and data reference index.
    if (!r.ok() || count > r.left() / 16) return false;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        AtomHeader h;
        if (!ReadAtomHeader(b + at, n - at, n - at, h)) return false;
        Reader entry(b + at + h.headerSize, static_cast<size_t>(h.size - h.headerSize));
        Description d;
        d.format = h.type;
        entry.Skip(6);
        d.dataRef = static_cast<uint16_t>(entry.U16());
        if (d.format == kRawFrames) {
            // These 16 bytes run from the version to the spatial quality. In the sound branch the
            // same number covers everything from the version to the packet size.
            entry.Skip(16);
            d.width = static_cast<uint16_t>(entry.U16());
            d.height = static_cast<uint16_t>(entry.U16());
        } else if (d.format == kTwosSound) {
            entry.Skip(16);
            d.rate = entry.U32() >> 16;
        }
        if (!entry.ok()) return false;
        t.descriptions.push_back(d);
        at += static_cast<size_t>(h.size);
    }
    return true;
}

// The sample tables as read, before they are folded into chunks.
struct Tables {
    std::vector<std::pair<uint32_t, uint32_t>> times;  // count, duration
    struct ToChunk {
        uint32_t first, samples, description;
    };
    std::vector<ToChunk> toChunk;
    uint32_t oneSize = 0;
    uint32_t sampleCount = 0;
    // Points into the bytes being read and is not owned, so the tables must not outlive that
    // buffer.
    const uint8_t *sizes = nullptr;  // sampleCount entries when oneSize is 0
    std::vector<uint32_t> offsets;
};

bool ReadTimes(const uint8_t *b, size_t n, Tables &tables) {
    Reader r(b, n);
    r.Skip(4);
    uint32_t count = r.U32();
    if (!r.ok() || count > r.left() / 8) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t samples = r.U32();
        tables.times.push_back({samples, r.U32()});
    }
    return r.ok();
}

bool ReadToChunk(const uint8_t *b, size_t n, Tables &tables) {
    Reader r(b, n);
    r.Skip(4);
    uint32_t count = r.U32();
    if (!r.ok() || count > r.left() / 12) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Tables::ToChunk e;
        e.first = r.U32();
        e.samples = r.U32();
        e.description = r.U32();
        // First chunks must be at least 1 and strictly increasing. FoldChunks walks the entries
        // forward only and depends on this.
        if (e.first == 0 || (!tables.toChunk.empty() && e.first <= tables.toChunk.back().first)) return false;
        tables.toChunk.push_back(e);
    }
    return r.ok();
}

bool ReadSizes(const uint8_t *b, size_t n, Tables &tables) {
    Reader r(b, n);
    r.Skip(4);
    tables.oneSize = r.U32();
    tables.sampleCount = r.U32();
    if (!r.ok()) return false;
    if (tables.oneSize == 0) {
        // Checking the table's length here lets FoldChunks index it by sample number with no check
        // but the one against sampleCount. The table begins after the version, the common size and
        // the count, twelve bytes in.
        if (tables.sampleCount > r.left() / 4) return false;
        tables.sizes = b + 12;
    }
    return true;
}

bool ReadOffsets(const uint8_t *b, size_t n, Tables &tables) {
    Reader r(b, n);
    r.Skip(4);
    uint32_t count = r.U32();
    if (!r.ok() || count > r.left() / 4) return false;
    for (uint32_t i = 0; i < count; ++i) tables.offsets.push_back(r.U32());
    return r.ok();
}

uint32_t BigEndian32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Each chunk with the duration and size of its first sample.
bool FoldChunks(const Tables &tables, TrackImage &t) {
    size_t run = 0, entry = 0;
    uint32_t usedOfRun = 0;
    uint64_t sample = 0;
    // With chunks present, an entry must cover chunk 1, or the lookup in the loop would have
    // nothing to start from. Without chunks the table may be empty.
    if (!tables.offsets.empty() && (tables.toChunk.empty() || tables.toChunk[0].first != 1)) return false;
    for (size_t k = 0; k < tables.offsets.size(); ++k) {
        while (entry + 1 < tables.toChunk.size() && tables.toChunk[entry + 1].first <= k + 1) ++entry;
        // k counts from 0 and first from 1, hence the k + 1 in the step above. With entries at 1
        // and 3, k of 0 and 1 use the first entry and k of 2 the second.
        const Tables::ToChunk *e = &tables.toChunk[entry];
        Chunk c;
        c.offset = tables.offsets[k];
        c.samples = e->samples;
        c.description = e->description;
        if (c.samples == 0 || c.description == 0 || c.description > t.descriptions.size()) return false;
        // The sum is 64 bits wide and can't wrap. This test also guards the size lookup below: if
        // no size atom was read, sampleCount is zero and the chunk fails here, before the null
        // table is touched.
        if (sample + c.samples > tables.sampleCount) return false;
        c.sampleSize = tables.oneSize ? tables.oneSize : BigEndian32(tables.sizes + 4 * sample);
        // Take the chunk's samples out of the time-to-sample runs.
        uint32_t need = c.samples;
        bool first = true;
        // A chunk may span several runs, and a run several chunks. With runs (40, 20) and (30, 25)
        // and chunks of 30 samples, the first chunk takes 30 from run one; the second takes the
        // last 10 and then 20 from run two, and keeps duration 20 from its first sample. Each turn
        // either meets the need or finishes a run, so the loop ends.
        while (need > 0) {
            if (run >= tables.times.size()) return false;
            uint32_t available = tables.times[run].first - usedOfRun;
            if (first) c.sampleDuration = tables.times[run].second;
            first = false;
            uint32_t take = available < need ? available : need;
            need -= take;
            usedOfRun += take;
            if (usedOfRun == tables.times[run].first) {
                ++run;
                usedOfRun = 0;
            }
        }
        sample += c.samples;
        t.chunks.push_back(c);
    }
    return true;
}

bool ReadSampleTable(const uint8_t *b, size_t n, TrackImage &t) {
    Tables tables;
    bool described = false;
    bool ok = EachAtom(b, n, [&](uint32_t type, const uint8_t *body, size_t size) {
        // The assignment inside the return records that the atom was found and also passes its
        // result on, so a failed read stops the walk. The readers above this one use the same form
        // for their required atoms.
        if (type == kDescriptions) return described = ReadDescriptions(body, size, t);
        if (type == kTimeToSample) return ReadTimes(body, size, tables);
        if (type == kSampleToChunk) return ReadToChunk(body, size, tables);
        if (type == kSampleSizes) return ReadSizes(body, size, tables);
        if (type == kChunkOffsets) return ReadOffsets(body, size, tables);
        return true;
    });
    // Folding waits until the walk is over because the tables may come in any order and it needs
    // all of them, along with the number of descriptions.
    return ok && described && FoldChunks(tables, t);
}

bool ReadMediaInfo(const uint8_t *b, size_t n, TrackImage &t) {
    bool tables = false;
    bool ok = EachAtom(b, n, [&](uint32_t type, const uint8_t *body, size_t size) {
        if (type == kSoundHeader) {
            Reader r(body, size);
            r.Skip(4);
            t.balance = r.I16();
            return r.ok();
        }
        if (type == kDataInfo)
            return EachAtom(body, size, [&](uint32_t inner, const uint8_t *refs, size_t refsSize) {
                // Other atoms beside the data references count as success and are skipped. The
                // edit list in ReadTrack is handled likewise.
                return inner != kDataRefs || ReadDataRefs(refs, refsSize, t);
            });
        if (type == kSampleTable) return tables = ReadSampleTable(body, size, t);
        return true;
    });
    return ok && tables;
}

bool ReadMedia(const uint8_t *b, size_t n, TrackImage &t) {
    bool header = false, handler = false, info = false;
    bool ok = EachAtom(b, n, [&](uint32_t type, const uint8_t *body, size_t size) {
        Reader r(body, size);
        if (type == kMediaHeader) {
            if (r.U8() != 0) return false;
            r.Skip(3);
            t.mediaCreated = r.U32();
            t.mediaModified = r.U32();
            t.mediaScale = r.I32();
            t.mediaDuration = r.U32();
            return header = r.ok();
        }
        if (type == kHandler) {
            r.Skip(4);
            uint32_t component = r.U32();
            uint32_t subtype = r.U32();
            // Any component type except the data handler's names the media, so files that leave
            // the field zero are accepted. A data handler found at this level is checked for
            // length but does not satisfy the need for a media handler.
            if (component != kDataHandlerType) {
                t.mediaType = subtype;
                handler = r.ok();
            }
            return r.ok();
        }
        if (type == kMediaInfo) return info = ReadMediaInfo(body, size, t);
        return true;
    });
    return ok && header && handler && info;
}

bool ReadTrack(const uint8_t *b, size_t n, TrackImage &t) {
    bool header = false, media = false;
    bool ok = EachAtom(b, n, [&](uint32_t type, const uint8_t *body, size_t size) {
        if (type == kTrackHeader) return header = ReadTrackHeader(body, size, t);
        if (type == kEdits)
            return EachAtom(body, size, [&](uint32_t inner, const uint8_t *list, size_t listSize) {
                return inner != kEditList || ReadEditList(list, listSize, t);
            });
        if (type == kMedia) return media = ReadMedia(body, size, t);
        return true;
    });
    // Edits are optional: a track without an edit atom is accepted with an empty list, while the
    // header and the media must be there.
    return ok && header && media;
}

}  // namespace

// Builds the whole atom in memory, as the sizes are filled in afterwards. A movie without tracks
// gives 116 bytes: eight for the outer header and 108 for the movie header.
std::vector<uint8_t> MovieAtom(const MovieImage &movie) {
    Writer w;
    size_t moov = w.Open(kMovieAtom);
    WriteMovieHeader(w, movie);
    for (const TrackImage &t : movie.tracks) WriteTrack(w, t);
    w.Close(moov);
    return w.bytes;
}

// available is how many bytes may be read here, and room is how much space the atom may claim, so
// a header can be checked without its body in memory. A size field of 1 means that a 64-bit size
// follows, and 0 means the atom fills the room. Sizes 2 to 7 are refused, as is a 64-bit size
// below 16. header.size is set only on success.
bool ReadAtomHeader(const uint8_t *bytes, size_t available, uint64_t room, AtomHeader &header) {
    if (available < 8 || room < 8) return false;
    uint64_t size = BigEndian32(bytes);
    header.type = BigEndian32(bytes + 4);
    header.headerSize = 8;
    if (size == 1) {
        if (available < 16 || room < 16) return false;
        size = (uint64_t(BigEndian32(bytes + 8)) << 32) | BigEndian32(bytes + 12);
        header.headerSize = 16;
    } else if (size == 0) {
        size = room;
    }
    if (size < header.headerSize || size > room) return false;
    header.size = size;
    return true;
}

bool ReadMovieAtom(const uint8_t *bytes, size_t size, MovieImage &movie) {
    // Clearing first keeps tracks from an earlier read out of the result. After a false return the
    // movie may be partly filled and should not be used.
    movie = MovieImage();
    AtomHeader h;
    if (!ReadAtomHeader(bytes, size, size, h) || h.type != kMovieAtom) return false;
    bool header = false;
    bool ok = EachAtom(bytes + h.headerSize, static_cast<size_t>(h.size - h.headerSize),
                       [&](uint32_t type, const uint8_t *body, size_t n) {
                           if (type == kMovieHeader) return header = ReadMovieHeader(body, n, movie);
                           if (type != kTrack) return true;
                           movie.tracks.emplace_back();
                           // The reference to the new track stays valid during the call because
                           // nothing is added to the track list until ReadTrack returns.
                           return ReadTrack(body, n, movie.tracks.back());
                       });
    return ok && header;
}

}  // namespace qtfile
