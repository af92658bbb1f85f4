// Editing in movie time: excerpts, removal, insertion and undo. Each track
// is edited as its whole timeline, the empty time before its offset
// included, and laid out again afterwards.
#include "platform/quicktime/model.h"

namespace qtmodel {

namespace {

// Edits work on a copy of a track's timeline in which the offset is spelled out as a leading empty
// segment, so positions count from the movie's start. Slice is the base step: Erase and InsertAt
// join slices, and LayOut turns the result back into an offset and content. Excerpt, RemoveRange
// and InsertMovie run this over the tracks of a movie. SaveUndo has to come before an edit for
// Undo to have a state to go back to, and that one state can be used once.
Segment Empty(int64_t length) {
    Segment s;
    s.length = length;
    return s;
}

int64_t LengthOf(const Timeline &timeline) {
    int64_t total = 0;
    for (const Segment &s : timeline) total += s.length;
    return total;
}

// The part of a segment from `from` to `to`, in its own movie units.
Segment Part(const Segment &s, int64_t from, int64_t to) {
    Segment part = s;
    part.length = to - from;
    // Both footage bounds are measured from the segment's start and rounded down, so adjoining
    // parts meet without loss or overlap: 10 units showing 25 footage units, cut at 3, give
    // footage 0 to 7 and 7 to 25. The length test also prevents a division by zero.
    if (s.footage && s.length > 0) {
        int64_t start = s.footageLength * from / s.length;
        int64_t end = s.footageLength * to / s.length;
        part.footageStart = s.footageStart + start;
        part.footageLength = end - start;
    }
    return part;
}

Timeline WholeTimeline(const Track &track) {
    Timeline whole;
    if (track.offset > 0) whole.push_back(Empty(track.offset));
    whole.insert(whole.end(), track.content.begin(), track.content.end());
    return whole;
}

// Leading empty time becomes the offset; trailing empty time goes.
void LayOut(Track &track, const Timeline &whole) {
    Timeline content;
    int64_t offset = 0;
    for (const Segment &s : whole) {
        if (s.length <= 0) continue;
        // Until the first footage is met, empty time adds up in the offset: empty 5, empty 10 and
        // footage 20 give offset 15. A gap between footage stays a segment. A timeline without
        // footage ends with no content and all its time in the offset.
        if (content.empty() && !s.footage) {
            offset += s.length;
            continue;
        }
        content.push_back(s);
    }
    while (!content.empty() && !content.back().footage) content.pop_back();
    // Rescaling by 1 to 1 leaves the sum as it is but clamps it to 32 bits.
    track.offset = Rescale(offset, 1, 1);
    track.content = content;
}

Timeline Slice(const Timeline &whole, int64_t from, int64_t to) {
    Timeline slice;
    int64_t at = 0;
    for (const Segment &s : whole) {
        int64_t start = at, end = at + s.length;
        at = end;
        // The range excludes `to`, and a segment that merely touches it is skipped. Segments of 10
        // and 20 sliced from 5 to 15 give the last 5 units of the first and the first 5 of the
        // second. An empty range inside a segment gives a part of length zero, which LayOut drops.
        if (end <= from || start >= to) continue;
        int64_t a = from > start ? from - start : 0;
        int64_t b = to < end ? to - start : s.length;
        slice.push_back(Part(s, a, b));
    }
    return slice;
}

Timeline Erase(const Timeline &whole, int64_t from, int64_t to) {
    Timeline before = Slice(whole, 0, from);
    // What follows moves up to `from`. When `to` lies past the end, this slice is empty.
    Timeline after = Slice(whole, to, LengthOf(whole));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

Timeline InsertAt(const Timeline &whole, int64_t at, const Timeline &inserted) {
    int64_t length = LengthOf(whole);
    Timeline result = Slice(whole, 0, at);
    // Keeps the inserted part at `at` when the timeline is too short: 100 units with an insertion
    // at 130 first get 30 empty units.
    if (at > length) result.push_back(Empty(at - length));
    result.insert(result.end(), inserted.begin(), inserted.end());
    Timeline after = Slice(whole, at, length);
    result.insert(result.end(), after.begin(), after.end());
    return result;
}

// A segment's footage position per movie unit changes with the movie's time
// scale; its footage does not.
Timeline InScale(const Timeline &timeline, TimeScale from, TimeScale to) {
    Timeline scaled = timeline;
    if (from == to) return scaled;
    // Each length is rounded by itself, so the sum can fall short of the rescaled total: two
    // segments of 1 going from scale 3 to 2 each become 0, while 2 would become 1. InsertMovie
    // fills such a shortfall with empty time.
    for (Segment &s : scaled) s.length = Rescale(s.length, from, to);
    return scaled;
}

void CopySettings(const Track &from, Track &to) {
    to.volume = from.volume;
    to.enabled = from.enabled;
    to.usage = from.usage;
    to.layer = from.layer;
    to.created = from.created;
    to.modified = from.modified;
}

}  // namespace

Movie *Excerpt(const Movie &movie, TimeValue start, TimeValue duration) {
    Movie *copy = NewMovie(movie.scale, movie.box);
    copy->preferredRate = movie.preferredRate;
    copy->preferredVolume = movie.preferredVolume;
    copy->created = movie.created;
    copy->modified = movie.modified;
    int64_t from = start, to = int64_t(start) + duration;
    for (const auto &track : movie.tracks) {
        // A track with nothing in the range is still copied, so the excerpt has as many tracks as
        // the movie, in the same order.
        Track *t = AddTrack(copy, track->media, {});
        CopySettings(*track, *t);
        LayOut(*t, Slice(WholeTimeline(*track), from, to));
    }
    return copy;
}

void RemoveRange(Movie &movie, TimeValue start, TimeValue duration) {
    int64_t from = start, to = int64_t(start) + duration;
    for (auto &track : movie.tracks) LayOut(*track, Erase(WholeTimeline(*track), from, to));
}

void InsertMovie(Movie &movie, TimeValue at, const Movie &source) {
    int64_t length = Rescale(MovieDuration(source), source.scale, movie.scale);
    // An existing track takes at most one source track. A second sound track in the source goes to
    // another sound track, or to a new one.
    std::vector<bool> used(movie.tracks.size(), false);
    // Counted before the loop adds tracks, so a track made for one source track is not matched
    // with the next, and `used` needs no entry for it.
    size_t existing = movie.tracks.size();
    for (const auto &from : source.tracks) {
        Timeline inserted = InScale(WholeTimeline(*from), source.scale, movie.scale);
        int64_t insertedLength = LengthOf(inserted);
        // Pads each source track to the source movie's full length. Otherwise what follows the
        // insertion would move less in this track than in the others, and they would go out of
        // step.
        if (insertedLength < length) inserted.push_back(Empty(length - insertedLength));
        size_t match = existing;
        for (size_t i = 0; i < existing; ++i)
            if (!used[i] && movie.tracks[i]->media.type == from->media.type) {
                match = i;
                break;
            }
        if (match < existing) {
            used[match] = true;
            Track &to = *movie.tracks[match];
            LayOut(to, InsertAt(WholeTimeline(to), at, inserted));
        } else {
            Track *t = AddTrack(&movie, from->media, {});
            CopySettings(*from, *t);
            // Inserting into an empty timeline puts `at` units of empty time in front, which
            // LayOut makes the new track's offset.
            LayOut(*t, InsertAt({}, at, inserted));
        }
    }
    // Tracks that received nothing get a gap of the same length, so their later content stays in
    // step.
    for (size_t i = 0; i < existing; ++i)
        if (!used[i]) LayOut(*movie.tracks[i], InsertAt(WholeTimeline(*movie.tracks[i]), at, {Empty(length)}));
}

void SaveUndo(Controller &controller) {
    UndoState &undo = controller.undo;
    // Cleared first, so that without a movie no older state is left to undo.
    undo = UndoState();
    if (!controller.movie) return;
    const Movie &movie = *controller.movie;
    undo.available = true;
    undo.trackCount = movie.tracks.size();
    for (const auto &track : movie.tracks) {
        undo.offsets.push_back(track->offset);
        undo.contents.push_back(track->content);
    }
    undo.time = movie.time;
    undo.selectionStart = movie.selectionStart;
    undo.selectionDuration = movie.selectionDuration;
}

bool Undo(Controller &controller) {
    UndoState &undo = controller.undo;
    if (!undo.available || !controller.movie) return false;
    Movie &movie = *controller.movie;
    while (movie.tracks.size() > undo.trackCount) RemoveTrack(&movie, movie.tracks.back().get());
    // AddTrack appends, so once the tracks added since are removed from the end, the saved entries
    // match the remaining tracks by index.
    for (size_t i = 0; i < movie.tracks.size() && i < undo.contents.size(); ++i) {
        movie.tracks[i]->offset = undo.offsets[i];
        movie.tracks[i]->content = undo.contents[i];
    }
    movie.time = undo.time;
    movie.selectionStart = undo.selectionStart;
    movie.selectionDuration = undo.selectionDuration;
    // The state is used up, so a second Undo in a row returns false.
    undo = UndoState();
    return true;
}

}  // namespace qtmodel
