// Movies to file images and back. Each run of footage in a track becomes
// one chunk of media samples and one edit: whole frames for video, one
// sample per media unit for sound, one blank sample for media without
// frames; empty time becomes an empty edit.
#include "platform/quicktime/movie_files.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/quicktime/standin_files.h"

namespace qtmodel {

namespace {

using qtfile::Chunk;
using qtfile::DataRef;
using qtfile::Description;
using qtfile::Edit;
using qtfile::MovieImage;
using qtfile::TrackImage;

constexpr uint64_t kMost32 = 0xFFFFFFFFu;
// Edits hold media times as signed 32-bit numbers, so written times stay within this. The reader
// applies the same limit to a frame's duration.
constexpr uint64_t kMostTime = 0x7FFFFFFF;
// The file's data stays where a signed 32-bit seek reaches it.
constexpr uint64_t kMostFileData = 0x7F000000;

// Both values must be positive: Run divides by the frame duration and uses frameCount - 1 as the
// last frame.
bool HasFrames(const Footage &f) { return f.frameDuration > 0 && f.frameCount > 0; }

uint16_t Dimension(int32_t v) { return v <= 0 ? 0 : v > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(v); }

// A frame of no pixels still carries its tag, in one byte.
uint64_t FrameBytes(uint16_t width, uint16_t height) {
    // The product is widened to 64 bits first, because the largest frame, 65535 by 65535, needs
    // more than 32 bits. A 640 by 480 frame takes 921600 bytes.
    uint64_t n = uint64_t(width) * height * 3;
    return n ? n : 1;
}

// Rescaling a very short length can give 0. Raising it to 1 keeps every chunk from having no
// samples or no duration, which would leave its edit nothing to point at.
int64_t AtLeastOne(int64_t v) { return v < 1 ? 1 : v; }

// Returns the number, counted from 1, of an equal description, and adds one only when none
// matches. The comparison includes the data reference, so frames of the same size from two
// footages get two descriptions.
uint16_t DescriptionIndex(TrackImage &t, const Description &d) {
    for (size_t i = 0; i < t.descriptions.size(); ++i)
        if (t.descriptions[i] == d) return static_cast<uint16_t>(i + 1);
    t.descriptions.push_back(d);
    return static_cast<uint16_t>(t.descriptions.size());
}

// The description a media has when it has no samples at all.
Description DefaultDescription(OSType type) {
    Description d;
    if (type == kQTVideoMediaType) d.format = qtfile::kRawFrames;
    if (type == kQTSoundMediaType) d.format = qtfile::kTwosSound;
    return d;
}

// Fills one TrackImage from one track. It holds references only, so the movie, the track and the
// image must outlive it, and Write is meant to run once on a fresh image.
struct TrackWriter {
    TrackWriter(const Movie &m, const Track &tr, TrackImage &image) : movie(m), track(tr), t(image) {}
    const Movie &movie;
    const Track &track;
    TrackImage &t;
    std::vector<const Footage *> footages;  // data reference i + 1
    // The media time where the next chunk starts, which is the total duration of the chunks
    // written so far. Empty edits do not move it.
    uint64_t mediaAt = 0;

    uint16_t DataRefOf(const Footage &f) {
        // Footage is matched by address and not by content, so segments that share one footage
        // share one data reference. The two lists grow together, which keeps their numbering
        // equal.
        for (size_t i = 0; i < footages.size(); ++i)
            if (footages[i] == &f) return static_cast<uint16_t>(i + 1);
        footages.push_back(&f);
        DataRef ref;
        ref.type = qtfile::kStandInFrames;
        ref.flags = 0;
        ref.firstTag = f.firstTag;
        t.dataRefs.push_back(ref);
        return static_cast<uint16_t>(footages.size());
    }

    // One run of footage: its chunk and its edit.
    bool Run(const Segment &s) {
        // The segment must have footage; Write deals with empty ones before calling.
        const Footage &f = *s.footage;
        const TimeScale scale = track.media.scale;
        Description d;
        d.dataRef = DataRefOf(f);
        uint64_t samples, duration, size, offset;
        // The edit starts where the chunk does, unless a video run begins partway through a frame.
        uint64_t editStart = mediaAt;
        if (track.media.type == kQTSoundMediaType) {
            d.format = qtfile::kTwosSound;
            d.rate = static_cast<uint32_t>(scale);
            // One sample lasts one media unit, so the sample rate equals the media scale. A run of
            // 600 units at scale 600 in a 22050 media becomes 22050 samples, or 44100 bytes.
            samples = AtLeastOne(Rescale(s.footageLength, f.scale, scale));
            duration = 1;
            size = 2;
            offset = std::max<int64_t>(0, Rescale(s.footageStart, f.scale, scale)) * size;
        } else if (HasFrames(f)) {
            d.format = qtfile::kRawFrames;
            d.width = Dimension(BoxWidth(movie.box));
            d.height = Dimension(BoxHeight(movie.box));
            const int64_t fd = f.frameDuration;
            // Whole frames are stored, so the range is widened to the frames the run touches. With
            // 20-unit frames, a start of 50 and a length of 45, first is 2 and end is (50 + 45 +
            // 19) / 20 = 5: frames 2, 3 and 4.
            int64_t first = std::min(std::max<int64_t>(0, s.footageStart / fd), f.frameCount - 1);
            int64_t end = (s.footageStart + s.footageLength + fd - 1) / fd;
            // At least one frame is kept and none past the last. Since first is at most frameCount
            // - 1, the upper limit cannot bring the count back to zero.
            end = std::min(std::max(end, first + 1), f.frameCount);
            samples = static_cast<uint64_t>(end - first);
            duration = AtLeastOne(Rescale(fd, f.scale, scale));
            size = FrameBytes(d.width, d.height);
            offset = static_cast<uint64_t>(first) * size;
            // The edit skips the part of the first frame that lies before the run. For a start of
            // 50 in 20-unit frames, that is 10 units, converted to the media scale.
            editStart += std::max<int64_t>(0, Rescale(s.footageStart - first * fd, f.scale, scale));
        } else {
            // Media without frames has nothing to divide, so a single sample of one byte lasts the
            // whole run.
            samples = 1;
            duration = AtLeastOne(Rescale(s.footageLength, f.scale, scale));
            size = 1;
            offset = 0;
        }
        // Samples and size are tested separately first, which keeps their product from wrapping in
        // 64 bits. The end of the data has to fit 32 bits as well as its start.
        if (samples > kMost32 || size > kMost32 || offset + samples * size > kMost32) return false;
        mediaAt += samples * duration;
        if (mediaAt > kMostTime || editStart > kMostTime) return false;
        Chunk c;
        c.description = DescriptionIndex(t, d);
        c.samples = static_cast<uint32_t>(samples);
        c.sampleDuration = static_cast<uint32_t>(duration);
        c.sampleSize = static_cast<uint32_t>(size);
        c.offset = static_cast<uint32_t>(offset);
        t.chunks.push_back(c);
        // The two numbers use different units: the length is in movie units, the start in media
        // units.
        t.edits.push_back({static_cast<int32_t>(s.length), static_cast<int32_t>(editStart)});
        return true;
    }

    bool Write() {
        // Bit 0 says whether the track is enabled and bits 1 to 23 carry its usage, so an enabled
        // track with usage 6 gets flags 7. TrackReader splits them with the same masks.
        t.flags = (track.enabled ? 1u : 0u) | (static_cast<uint32_t>(track.usage) & 0xFFFFFEu);
        t.created = track.created;
        t.modified = track.modified;
        t.layer = track.layer;
        t.volume = track.volume;
        // Only video tracks carry a size. MovieOfImage rebuilds the extent of the movie box from
        // the largest one.
        if (track.media.type == kQTVideoMediaType) {
            t.width = Dimension(BoxWidth(movie.box));
            t.height = Dimension(BoxHeight(movie.box));
        }
        t.mediaType = track.media.type;
        t.mediaScale = track.media.scale;
        t.mediaCreated = track.media.created;
        t.mediaModified = track.media.modified;
        t.balance = track.media.handler.balance;
        uint64_t length = 0;
        // A late start is written as a leading empty edit, which TrackReader turns back into the
        // track's offset.
        if (track.offset > 0) {
            t.edits.push_back({track.offset, -1});
            length += static_cast<uint64_t>(track.offset);
        }
        for (const Segment &s : track.content) {
            if (s.length <= 0) continue;
            length += static_cast<uint64_t>(s.length);
            // The total is tested at each step, so the cast to 32 bits at the end loses nothing.
            if (length > kMost32) return false;
            // A gap takes movie time but no media, so it adds an edit and no chunk.
            if (!s.footage) {
                t.edits.push_back({static_cast<int32_t>(s.length), -1});
                continue;
            }
            if (!Run(s)) return false;
        }
        // A track without any footage still gets one description and one data reference, chosen by
        // its media type.
        if (t.descriptions.empty()) {
            t.dataRefs.push_back(DataRef());
            t.descriptions.push_back(DefaultDescription(t.mediaType));
        }
        t.duration = static_cast<uint32_t>(length);
        t.mediaDuration = static_cast<uint32_t>(mediaAt);
        return true;
    }
};

// The tag of a chunk's first frame, from its data reference.
bool FirstTag(const DataRef &ref, const Chunk &c, const std::function<int(uint32_t)> &byteAt, int32_t &tag) {
    if (ref.type == qtfile::kStandInFrames) {
        // The tag follows from how many frames lie before the chunk. With firstTag 100, frames of
        // 921600 bytes and an offset of 1843200, the index is 2 and the tag 102. A sample size of
        // 0 counts as index 0.
        uint32_t index = c.sampleSize ? c.offset / c.sampleSize : 0;
        tag = static_cast<int32_t>(static_cast<uint32_t>(ref.firstTag) + index);
        return true;
    }
    if (ref.type == qtfile::kAliasDataRef && (ref.flags & qtfile::kSelfReference)) {
        // In a self-contained file the first byte of a frame is the low byte of its tag, as
        // WriteMediaData puts it there, so the tag comes back in the range 0 to 255. A negative
        // result means the byte could not be read.
        int byte = byteAt(c.offset);
        tag = byte;
        return byte >= 0;
    }
    return false;
}

// Rebuilds one track from its image, the reverse of TrackWriter. It keeps references to the image
// and to byteAt, which must outlive it, and Read appends to its lists, so each reader serves one
// track once.
struct TrackReader {
    TrackReader(const MovieImage &m, const TrackImage &tr, const std::function<int(uint32_t)> &read)
        : image(m), t(tr), byteAt(read) {}
    const MovieImage &image;
    const TrackImage &t;
    const std::function<int(uint32_t)> &byteAt;
    std::vector<int64_t> starts;  // each chunk's media time, then the end
    // One entry per chunk, filled on first use. Edits into the same chunk thus share one footage
    // object, which DataRefOf recognises by address when the movie is written again.
    std::vector<std::shared_ptr<const Footage>> footage;
    int32_t error = kQTNoErr;

    // The footage of chunk k, made once.
    std::shared_ptr<const Footage> FootageOf(size_t k) {
        if (footage[k]) return footage[k];
        const Chunk &c = t.chunks[k];
        // Description numbers count from 1, and the chunk must name one that exists.
        const Description &d = t.descriptions[c.description - 1];
        auto f = std::make_shared<Footage>();
        f->scale = t.mediaScale;
        // Sound and blank media need no tag, so their footage keeps only its scale and has no
        // frames. The upper limit on the duration lets it fit the signed field below.
        if (d.format == qtfile::kRawFrames && c.sampleDuration > 0 && c.sampleDuration <= kMostTime) {
            int32_t tag = 0;
            if (d.dataRef == 0 || d.dataRef > t.dataRefs.size() || !FirstTag(t.dataRefs[d.dataRef - 1], c, byteAt, tag)) {
                error = kQTCouldNotResolveDataRef;
                return nullptr;
            }
            f->frameDuration = static_cast<int32_t>(c.sampleDuration);
            f->frameCount = c.samples;
            f->firstTag = tag;
        }
        footage[k] = f;
        return f;
    }

    bool Read(Track &track) {
        // Past the reach of any edit the starts only need to keep order.
        const uint64_t kBeyond = uint64_t(1) << 40;
        uint64_t at = 0;
        for (const Chunk &c : t.chunks) {
            starts.push_back(static_cast<int64_t>(at));
            // Both the step and the sum are capped, so the total cannot wrap and the starts never
            // decrease, which the binary search below relies on.
            at = std::min(kBeyond, at + std::min(kBeyond, uint64_t(c.samples) * c.sampleDuration));
        }
        // The closing entry is the end of the media, so starts[k + 1] exists for the last chunk
        // too.
        starts.push_back(static_cast<int64_t>(at));
        footage.resize(t.chunks.size());
        Timeline content;
        int64_t offset = 0;
        for (const Edit &e : t.edits) {
            if (e.duration <= 0) continue;
            Segment s;
            s.length = e.duration;
            if (e.mediaTime >= 0 && !t.chunks.empty()) {
                // Finds the first chunk that starts after the edit's time; the one before it holds
                // that time. With starts 0, 100 and 150, a time of 120 gives k = 1 and a
                // footageStart of 20. The first start is 0 and the time is not negative, so k
                // cannot fall below 0.
                auto next = std::upper_bound(starts.begin(), starts.end() - 1, int64_t(e.mediaTime));
                size_t k = static_cast<size_t>(next - starts.begin()) - 1;
                // A time at or past the end of the media leaves the segment empty, and it is then
                // handled like an empty edit.
                if (e.mediaTime < starts[k + 1]) {
                    s.footage = FootageOf(k);
                    if (!s.footage) return false;
                    s.footageStart = e.mediaTime - starts[k];
                    // The edit's length is in movie units, while the footage counts in media
                    // units: 300 units at scale 600 become 11025 at 22050.
                    s.footageLength = Rescale(e.duration, image.scale, t.mediaScale);
                }
            }
            // Empty time before the first footage adds up into the track's offset. Once there is
            // content, it stays as a gap between segments.
            if (!s.footage && content.empty())
                offset += s.length;
            else
                content.push_back(s);
        }
        while (!content.empty() && !content.back().footage) content.pop_back();
        // Trailing gaps are gone by now, so the content is either empty or ends with footage.
        track.content = content;
        track.offset = Rescale(offset, 1, 1);
        track.enabled = (t.flags & 1) != 0;
        track.usage = static_cast<int32_t>(t.flags & 0xFFFFFEu);
        track.layer = t.layer;
        track.volume = t.volume;
        track.created = t.created;
        track.modified = t.modified;
        return true;
    }
};

// Holds a box edge within 16 bits, since a corner plus a track size can exceed them: 100 + 32767
// becomes 32767.
int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(v, INT16_MIN), INT16_MAX));
}

}  // namespace

bool ReferenceImage(const Movie &movie, MovieImage &image) {
    // The image is cleared first, so nothing from an earlier use remains. After a false result it
    // holds only the tracks handled up to the failure.
    image = MovieImage();
    image.created = movie.created;
    image.modified = movie.modified;
    image.scale = movie.scale;
    image.duration = static_cast<uint32_t>(std::max<TimeValue>(0, MovieDuration(movie)));
    image.preferredRate = movie.preferredRate;
    image.preferredVolume = movie.preferredVolume;
    // Only the corner of the box is kept here; its width and height travel in the video tracks.
    image.left = movie.box.left;
    image.top = movie.box.top;
    image.poster = movie.poster;
    image.selectionStart = movie.selectionStart;
    image.selectionDuration = movie.selectionDuration;
    image.time = movie.time;
    for (const auto &track : movie.tracks) {
        image.tracks.emplace_back();
        // The new track is already counted, so ids run from 1 in track order.
        image.tracks.back().id = static_cast<uint32_t>(image.tracks.size());
        // The writer refers to the last element of the vector, so no track may be added while it
        // is in use. It ends with each pass of the loop.
        TrackWriter writer(movie, *track, image.tracks.back());
        if (!writer.Write()) return false;
    }
    return true;
}

bool SelfContainedImage(const MovieImage &reference, uint32_t dataStart, MovieImage &image, uint32_t &dataSize) {
    image = reference;
    uint64_t at = dataStart;
    for (TrackImage &t : image.tracks) {
        // Chunks still carry numbers into the old list while the new one is built, so the old list
        // is kept aside.
        std::vector<Description> described = t.descriptions;
        t.descriptions.clear();
        t.dataRefs.assign(1, DataRef());
        for (Chunk &c : t.chunks) {
            Description d = described[c.description - 1];
            // The data reference is set before the search, so descriptions that differed only in
            // it become one. Two footages with frames of equal size end up sharing description 1.
            d.dataRef = 1;
            c.description = DescriptionIndex(t, d);
            c.offset = static_cast<uint32_t>(at);
            at += uint64_t(c.samples) * c.sampleSize;
            // Testing after each chunk also ensures that the next chunk's offset fits its 32 bits.
            if (at > kMostFileData) return false;
        }
        // Descriptions that no chunk uses, such as the default one of an empty track, are carried
        // over here. Those already added are simply found again.
        for (const Description &d : described) {
            Description own = d;
            own.dataRef = 1;
            DescriptionIndex(t, own);
        }
    }
    dataSize = static_cast<uint32_t>(at - dataStart);
    return true;
}

bool WriteMediaData(const MovieImage &reference, const std::function<bool(const uint8_t *, size_t)> &write) {
    std::vector<uint8_t> buffer;
    // This takes the reference image because its data references hold the tags. Tracks and chunks
    // must be visited in the same order as in SelfContainedImage, or the offsets stored there
    // would point at other data.
    for (const TrackImage &t : reference.tracks)
        for (const Chunk &c : t.chunks) {
            const Description &d = t.descriptions[c.description - 1];
            if (d.format != qtfile::kRawFrames) {
                // Silence and blank samples: zeros.
                uint64_t left = uint64_t(c.samples) * c.sampleSize;
                buffer.assign(static_cast<size_t>(std::min<uint64_t>(left, 65536)), 0);
                // Zeros go out in pieces of at most 64 KB, the last one cut to what is left:
                // 150000 bytes are written as 65536, 65536 and 18928.
                for (; left > 0; left -= std::min<uint64_t>(left, buffer.size()))
                    if (!write(buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())))) return false;
                continue;
            }
            int32_t tag = 0;
            // The frames of a reference image get their tag by calculation, so the byte reader
            // passed here has nothing to supply.
            FirstTag(t.dataRefs[d.dataRef - 1], c, [](uint32_t) { return -1; }, tag);
            buffer.resize(c.sampleSize);
            for (uint32_t k = 0; k < c.samples; ++k) {
                // Each frame's tag is one higher than the last, and only its low byte is stored:
                // tag 300 gives 44.
                uint8_t red = static_cast<uint8_t>(static_cast<uint32_t>(tag) + k);
                // A size of 1 means a frame without pixels, because frames with pixels take a
                // multiple of 3 bytes.
                if (c.sampleSize == 1) {
                    buffer[0] = red;
                } else {
                    // Red holds the tag, green the column and blue the row, each cut to 8 bits, so
                    // the pixel at column 258 and row 3 gets green 2 and blue 3. Red comes first
                    // because FirstTag reads that byte back.
                    uint8_t *p = buffer.data();
                    for (uint32_t y = 0; y < d.height; ++y)
                        for (uint32_t x = 0; x < d.width; ++x) {
                            *p++ = red;
                            *p++ = static_cast<uint8_t>(x);
                            *p++ = static_cast<uint8_t>(y);
                        }
                }
                if (!write(buffer.data(), buffer.size())) return false;
            }
        }
    return true;
}

Movie *MovieOfImage(const MovieImage &image, const std::function<int(uint32_t)> &byteAt, int32_t &error) {
    // The error is set in advance, so the early returns below need not set it. It is cleared only
    // at the very end.
    error = kQTBadPublicMovieAtom;
    if (image.scale <= 0) return nullptr;
    int32_t width = 0, height = 0;
    // All scales are tested before the movie is created, so these returns have nothing to dispose
    // of.
    for (const TrackImage &t : image.tracks) {
        if (t.mediaScale <= 0) return nullptr;
        width = std::max<int32_t>(width, t.width);
        height = std::max<int32_t>(height, t.height);
    }
    QTRect box = {image.top, image.left, Clamp16(image.top + height), Clamp16(image.left + width)};
    Movie *movie = NewMovie(image.scale, box);
    movie->created = image.created;
    movie->modified = image.modified;
    movie->preferredRate = image.preferredRate;
    movie->preferredVolume = image.preferredVolume;
    movie->poster = image.poster;
    movie->selectionStart = image.selectionStart;
    movie->selectionDuration = image.selectionDuration;
    for (const TrackImage &t : image.tracks) {
        Media media;
        media.type = t.mediaType;
        media.scale = t.mediaScale;
        media.created = t.mediaCreated;
        media.modified = t.mediaModified;
        media.handler.balance = t.balance;
        // The track is added with no content, and the reader then fills it in place.
        Track *track = AddTrack(movie, media, {});
        TrackReader reader(image, t, byteAt);
        if (!reader.Read(*track)) {
            // The reader's own error replaces the general one, and the half-built movie is
            // disposed of before returning.
            error = reader.error;
            DisposeMovie(movie);
            return nullptr;
        }
    }
    // The duration is taken only now because it depends on the tracks. The stored time is then
    // held between 0 and that duration.
    TimeValue duration = MovieDuration(*movie);
    movie->time = std::min(std::max<TimeValue>(image.time, 0), duration);
    error = kQTNoErr;
    return movie;
}

}  // namespace qtmodel
