// Rows 20 to 45 of the Movie extension: tracks, their media and the media
// handlers by track number, with the defaults where the lookup stops.
#include <functional>
#include <limits>

#include "tests/movie/members.h"

namespace {

using mt::kMovie;
using mt::Member;

// Five tracks: ten seconds of video at 600; 2.9 s of sound at 1000; sound
// without a media handler; a media without a type; a code with its top bits set.
QTStandInTrackSpec NoHandler() {
    QTStandInTrackSpec spec = kt::SoundTrack(1000, 500);
    spec.noHandler = 1;
    return spec;
}
QTStandInTrackSpec OfType(OSType type) {
    QTStandInTrackSpec spec = kt::SoundTrack(600, 600);
    // Only the type differs from an ordinary sound track of 600 units at 600, which is one second.
    spec.mediaType = type;
    return spec;
}

// The top bit is set in each of the four bytes, so none of them is plain ASCII and the test has to
// compare them in hex.
const OSType kHighCode = 0xC1C2C3C4;
// Has to match the number of tracks that SetUp puts on the stage, because kTracks + 1 is used as
// the first number past the end.
const int32_t kTracks = 5;

class TracksTest : public mt::MembersTest {
protected:
    void SetUp() override {
        mt::MembersTest::SetUp();
        // The order of this list fixes the track numbers used throughout: 1 is video, 2 sound, 3
        // has no handler, 4 no media type and 5 the high code. The movie's own scale is 600, the
        // unit in which track durations are given.
        stage = new mt::Stage(600, mt::kBox,
                              {kt::VideoTrack(600, 10, 600, 0), kt::SoundTrack(1000, 2900), NoHandler(), OfType(0),
                               OfType(kHighCode)});
    }
    void TearDown() override {
        // The stage goes before the base class tears down, the reverse of the order in SetUp.
        delete stage;
        mt::MembersTest::TearDown();
    }
    const void *movie() const { return stage->hostMovie.get(); }
    // The template argument has to be the C type of the declared result, so this helper is for
    // declarations ending in "As Integer" and Dbl for those ending in "As Double".
    int32_t Int(const char *declaration, int32_t track) { return Member<int32_t>(kMovie, declaration, movie(), track); }
    double Dbl(const char *declaration, int32_t track) { return Member<double>(kMovie, declaration, movie(), track); }
    // The value is passed as a full 32-bit integer whatever the declaration says, which lets tests
    // put bits above those a Boolean or a 16-bit setting uses.
    void Set(const char *declaration, int32_t track, int32_t value) {
        Member<void>(kMovie, declaration, movie(), track, value);
    }
    QTMedia MediaOf(int track) {
        // Asks QuickTime directly and not through the Movie extension, so handles used for
        // checking do not depend on the members under test. Tracks count from 1 here too.
        return reinterpret_cast<QTMedia>(kt::Dispatch(kQTGetTrackMedia, {kt::Arg(stage->movie.track(track))}));
    }
    QTMediaHandler HandlerOf(int track) {
        return reinterpret_cast<QTMediaHandler>(kt::Dispatch(kQTGetMediaHandler, {kt::Arg(MediaOf(track))}));
    }
    // The media type as the host's String reads, or "(nil)".
    std::string MediaType(int32_t track) {
        // Owned holds the returned String while its bytes are copied out. Nil and an empty String
        // stay distinct, as "(nil)" and "".
        kt::Owned type(Member<void *>(kMovie, "GetMovieTrackMediaType(track As Integer) As String", movie(), track));
        return type ? rbhost::StringBytes(type.get()) : "(nil)";
    }
    mt::Stage *stage = nullptr;
};

// Tests pick rows by position, such as 2 for the duration, 5 for the time scale and 9 for the
// balance, so new rows belong at the end. SetMediaTimeScale stands among the getters because it
// takes only a track and returns a number.
const char *const kIntGetters[] = {
    "GetTrackVolume(track As Integer) As Integer",        "GetTrackEnabled(track As Integer) As Integer",
    "GetTrackDuration(track As Integer) As Integer",      "GetTrackOffset(track As Integer) As Integer",
    "GetTrackLayer(track As Integer) As Integer",         "SetMediaTimeScale(track As Integer) As Integer",
    "MediaGetEffectiveVolume(track As Integer) As Integer", "MediaGetSoundBass(track As Integer) As Integer",
    "MediaGetSoundTreble(track As Integer) As Integer",   "MediaGetSoundBalance(track As Integer) As Integer",
};
// Rows 0 and 1 are the dates of the track, rows 2 and 3 those of its media; the test of dates
// relies on these positions.
const char *const kDoubleGetters[] = {
    "GetTrackCreationTime(track As Integer) As Double",     "GetTrackModificationTime(track As Integer) As Double",
    "GetMediaCreationTime(track As Integer) As Double",     "GetMediaModificationTime(track As Integer) As Double",
    "GetMediaDuration(track As Integer) As Double",
};
// Picked by position as well. Rows 0, 3 and 4 (volume, offset, layer) line up with the same rows
// of kIntGetters, but others do not: row 2 sets the usage, while getter 2 reads the duration.
const char *const kSetters[] = {
    "SetTrackVolume( track As Integer, volume As Integer)",   "SetTrackEnabled( track As Integer, b As Boolean)",
    "SetTrackUsage( track As Integer, Usage As Integer)",     "SetTrackOffset( track As Integer, Offset As Integer)",
    "SetTrackLayer( track As Integer, Layer As Integer)",     "MediaGSetVolume( track As Integer, volume As Integer)",
    "MediaSetSoundBass( track As Integer, bass As Integer)",  "MediaSetSoundTreble( track As Integer, bass As Integer)",
    "MediaSetSoundBalance( track As Integer, balance As Integer)",
};

// A number that names no track stops every member at GetMovieIndTrack.
TEST_F(TracksTest, NumbersThatNameNoTrackGiveTheDefaultsAndChangeNothing) {
    // With five tracks, 0 and -1 lie just below the valid range and 6 just above it; the two
    // limits catch numbers that are narrowed on the way.
    for (int32_t track : {0, -1, kTracks + 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(track);
        // Cleared for each number, so that the loop over the log sees the calls made for this
        // number alone.
        qt->ClearLog();
        for (const char *getter : kIntGetters) EXPECT_EQ(Int(getter, track), 0) << getter;
        for (const char *getter : kDoubleGetters) EXPECT_EQ(Dbl(getter, track), 0.0) << getter;
        EXPECT_EQ(Member<uint8_t>(kMovie, "GetTrackEnabled(track As Integer) As Boolean", movie(), track), 0);
        EXPECT_EQ(MediaType(track), "(nil)");
        for (const char *setter : kSetters) Set(setter, track, 0);
        for (int32_t i = 0; i < qt->LogSize(); ++i)
            EXPECT_EQ(qt->LogEntry(i)->selector, static_cast<uint32_t>(kQTGetMovieIndTrack)) << "call " << i;
    }
    // A Movie without a QuickTime movie has no tracks, nor has nil, for
    // which the host is not asked.
    kt::Owned bare = kt::MakeMovie(nullptr);
    // The cast gives both elements the same pointer type; a bare nullptr has a type of its own,
    // and the list's type could not be deduced.
    for (const void *m : {bare.get(), static_cast<const void *>(nullptr)}) {
        SCOPED_TRACE(m ? "no QuickTime movie" : "nil");
        rbhost::ClearCallLog();
        EXPECT_EQ(Member<int32_t>(kMovie, kIntGetters[0], m, int32_t(1)), 0);
        EXPECT_EQ(Member<int32_t>(kMovie, kIntGetters[9], m, int32_t(1)), 0);
        Member<void>(kMovie, kSetters[0], m, int32_t(1), int32_t(5));
        Member<void>(kMovie, kSetters[6], m, int32_t(1), int32_t(5));
        // The four member calls add up to four host services for the bare Movie, while nil is
        // turned away before any.
        EXPECT_EQ(rbhost::ServicesCalled().size(), m ? 4u : 0u);
    }
}

TEST_F(TracksTest, TrackOneIsTheFirstAndMediaTypesReadAsTheirCodes) {
    EXPECT_EQ(MediaType(1), "vide");
    EXPECT_EQ(MediaType(2), "soun");
    EXPECT_EQ(MediaType(3), "soun");
    EXPECT_EQ(MediaType(4), "");  // QuickTime gives no type
    // The code's bytes come out highest first and unchanged, with no conversion of those above
    // 0x7F.
    EXPECT_EQ(kt::Hex(MediaType(5)), "C1 C2 C3 C4");
}

TEST_F(TracksTest, MediaTypeGivesNilAndLeavesNothingWhenNoStringCanBeHad) {
    void *result = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            result = Member<void *>(kMovie, "GetMovieTrackMediaType(track As Integer) As String", movie(), int32_t(1));
            // The String is released within each attempt. Afterwards the pointer is only compared
            // with null and never followed.
            rbhost::Release(result);
        },
        [&](const kt::FailurePoint &, int) { EXPECT_EQ(result, nullptr); });
    // Without this the test would also pass if no allocation had ever been made to fail.
    EXPECT_GE(struck, 1);  // REALBuildString
}

TEST_F(TracksTest, TrackSettingsReadBackInTheirWidths) {
    struct Row {
        const char *set, *get;
        // Volume and layer keep the low 16 bits, read back as signed: 0x10080 leaves 0x0080, which
        // is 128, and 0x18000 leaves 0x8000, which is -32768. An offset of -70000 does not fit 16
        // bits, so it shows that all 32 are kept.
        int32_t value, read;
    } rows[] = {
        {kSetters[0], kIntGetters[0], -256, -256},
        {kSetters[0], kIntGetters[0], 0x10080, 128},  // 16 bits
        {kSetters[3], kIntGetters[3], 120, 120},
        {kSetters[3], kIntGetters[3], -70000, -70000},  // 32 bits
        {kSetters[4], kIntGetters[4], -2, -2},
        {kSetters[4], kIntGetters[4], 0x18000, -32768},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.set) + " " + std::to_string(row.value));
        Set(row.set, 1, row.value);
        EXPECT_EQ(Int(row.get, 1), row.read);
    }
    EXPECT_EQ(Int(kIntGetters[2], 1), 6000);  // the offset moves the track, not its length
    // No member reads the usage back, so the field is taken from QuickTime itself. The second
    // value has only the top bit set and would be lost in a 16-bit setting.
    for (int32_t usage : {0x0E, std::numeric_limits<int32_t>::min()}) {
        Set(kSetters[2], 1, usage);
        EXPECT_EQ(qt->Get(stage->movie.track(1), kQTFieldUsage), usage);
    }
    EXPECT_EQ(Int(kIntGetters[0], 2), 256);  // the other tracks keep theirs
    EXPECT_EQ(Int(kIntGetters[4], 2), 0);
}

// Both GetTrackEnabled rows read the enabled state, each its own routine.
TEST_F(TracksTest, EnabledStateTakesTheLowByteAndReadsAsBooleanOrInteger) {
    const char *kBoolean = "GetTrackEnabled(track As Integer) As Boolean";
    // The two declarations differ only in the result type, so a lookup by name alone could not
    // tell them apart.
    EXPECT_NE(rbhost::FindMember(kMovie, kBoolean), rbhost::FindMember(kMovie, kIntGetters[1]));
    struct Row {
        int32_t host;
        // Any low byte other than 0 reads back as exactly 1: -1 ends in 0xFF and gives 1, while
        // 0x100 and -256 are not zero but end in 0x00 and give 0.
        int32_t enabled;
    } rows[] = {{0, 0}, {1, 1}, {0x100, 0}, {0x201, 1}, {-1, 1}, {-256, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.host);
        Set(kSetters[1], 1, row.host);
        EXPECT_EQ(Member<uint8_t>(kMovie, kBoolean, movie(), int32_t(1)), row.enabled);
        EXPECT_EQ(Int(kIntGetters[1], 1), row.enabled);
    }
    EXPECT_EQ(qt->MisuseCount(), 0) << kt::QuickTimeMisuses();
}

TEST_F(TracksTest, DurationsAreMovieUnitsForTracksAndWholeSecondsForMedia) {
    EXPECT_EQ(Int(kIntGetters[2], 1), 6000);  // ten seconds at 600
    // The media has 2900 units at 1000; in the movie's scale that is 2900 * 600 / 1000 = 1740.
    EXPECT_EQ(Int(kIntGetters[2], 2), 1740);  // 2.9 seconds at 600
    EXPECT_EQ(Dbl("GetMediaDuration(track As Integer) As Double", 1), 10.0);
    EXPECT_EQ(Dbl("GetMediaDuration(track As Integer) As Double", 2), 2.0);  // 2900 at 1000, truncated
    // With the scale call failing the scale is 0, and the member has to give 0.0 instead of
    // dividing by it.
    qt->FailCall(kQTGetMediaTimeScale, 1, kQTParamErr);
    EXPECT_EQ(Dbl("GetMediaDuration(track As Integer) As Double", 2), 0.0);  // a scale of 0
}

// The declaration passes no new scale: the media keeps its own, which comes back.
TEST_F(TracksTest, SetMediaTimeScaleLeavesTheScaleAndGivesIt) {
    EXPECT_EQ(Int(kIntGetters[5], 1), 600);
    EXPECT_EQ(Int(kIntGetters[5], 2), 1000);
    EXPECT_TRUE(mt::CallsTo(kQTSetMediaTimeScale).empty());
    EXPECT_EQ(kt::Dispatch(kQTGetMediaTimeScale, {kt::Arg(MediaOf(2))}), 1000);
    // Shows the scale untouched from another side: 2900 units at the movie's 600 would give 4
    // whole seconds, not 2.
    EXPECT_EQ(Dbl("GetMediaDuration(track As Integer) As Double", 2), 2.0);
}

TEST_F(TracksTest, DatesOfTracksAndMediaAreUnsignedSeconds) {
    struct Row {
        // The first row checks the track's own dates, the second those of its media, which are
        // separate fields on separate handles.
        const void *handle;
        const char *created, *modified;
    } rows[] = {
        {stage->movie.track(2), kDoubleGetters[0], kDoubleGetters[1]},
        {MediaOf(2), kDoubleGetters[2], kDoubleGetters[3]},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.created);
        // Read as signed, 0xF0000001 would be -268435455; as unsigned it is 4026531841. The other
        // date, 0x7FFFFFFF, is the largest value on which both readings agree.
        qt->Set(const_cast<void *>(row.handle), kQTFieldCreationTime, 0xF0000001u);
        qt->Set(const_cast<void *>(row.handle), kQTFieldModificationTime, 0x7FFFFFFFu);
        EXPECT_EQ(Dbl(row.created, 2), 4026531841.0);
        EXPECT_EQ(Dbl(row.modified, 2), 2147483647.0);
        // Track 1 was given no dates, so a member that looked at the wrong track would show here.
        EXPECT_EQ(Dbl(row.created, 1), 0.0);
    }
}

TEST_F(TracksTest, SoundHandlersTakeAndGiveVolumeBalanceBassAndTreble) {
    QTMediaHandler sound = HandlerOf(2);
    Set("MediaGSetVolume( track As Integer, volume As Integer)", 2, 128);
    EXPECT_EQ(qt->Get(sound, kQTFieldHandlerVolume), 128);
    Set(kSetters[0], 2, 128);
    // The effective volume combines both settings: track and handler each stand at 128 of 256, a
    // half, and half of a half is 64.
    EXPECT_EQ(Int("MediaGetEffectiveVolume(track As Integer) As Integer", 2), 64);
    // The volume is cut to 16 bits: 0x10100 leaves 0x0100, which is 256.
    Set("MediaGSetVolume( track As Integer, volume As Integer)", 2, 0x10100);
    EXPECT_EQ(qt->Get(sound, kQTFieldHandlerVolume), 256);

    Set("MediaSetSoundBalance( track As Integer, balance As Integer)", 2, -20);
    EXPECT_EQ(Int("MediaGetSoundBalance(track As Integer) As Integer", 2), -20);

    // Bass and treble are preset to different values, so a getter that returned the wrong one of
    // the pair would be noticed.
    qt->Set(sound, kQTFieldBass, -7);
    qt->Set(sound, kQTFieldTreble, 9);
    EXPECT_EQ(Int("MediaGetSoundBass(track As Integer) As Integer", 2), -7);
    EXPECT_EQ(Int("MediaGetSoundTreble(track As Integer) As Integer", 2), 9);
    // One QuickTime call sets both values, so the member reads the pair first and hands the other
    // one back: the treble stays 9 here, and the bass stays 5 when the treble is set below.
    Set("MediaSetSoundBass( track As Integer, bass As Integer)", 2, 5);
    EXPECT_EQ(qt->Get(sound, kQTFieldBass), 5);
    EXPECT_EQ(qt->Get(sound, kQTFieldTreble), 9);
    Set("MediaSetSoundTreble( track As Integer, bass As Integer)", 2, -3);
    EXPECT_EQ(qt->Get(sound, kQTFieldBass), 5);
    EXPECT_EQ(qt->Get(sound, kQTFieldTreble), -3);
}

// A video handler has no sound settings, and a media without a handler has
// nothing to ask: the defaults, and no change.
TEST_F(TracksTest, HandlersWithoutSoundSettingsAndMediaWithoutHandlers) {
    // Track 1 has a video handler that does not know these settings, track 3 no handler at all;
    // the getters give 0 for both.
    for (int32_t track : {1, 3}) {
        SCOPED_TRACE(track);
        qt->ClearLog();
        EXPECT_EQ(Int("MediaGetSoundBass(track As Integer) As Integer", track), 0);
        EXPECT_EQ(Int("MediaGetSoundTreble(track As Integer) As Integer", track), 0);
        EXPECT_EQ(Int("MediaGetSoundBalance(track As Integer) As Integer", track), 0);
        Set("MediaSetSoundBass( track As Integer, bass As Integer)", track, 5);
        Set("MediaSetSoundTreble( track As Integer, bass As Integer)", track, 5);
        EXPECT_TRUE(mt::ComponentCallsTo(kQTMediaSetSoundBassAndTreble).empty());
        // Only track 3 goes through the volume and balance members. The video handler of track 1
        // does answer for its volume, as the last check shows.
        if (track == 3) {
            EXPECT_EQ(Int("MediaGetEffectiveVolume(track As Integer) As Integer", track), 0);
            Set("MediaGSetVolume( track As Integer, volume As Integer)", track, 5);
            Set("MediaSetSoundBalance( track As Integer, balance As Integer)", track, 5);
            // The log reaches back to the start of this turn, so it also proves that the bass and
            // treble members above called no component.
            for (int32_t i = 0; i < qt->LogSize(); ++i)
                EXPECT_NE(qt->LogEntry(i)->selector, static_cast<uint32_t>(kQTCallComponent)) << "call " << i;
        }
    }
    EXPECT_EQ(Int("MediaGetEffectiveVolume(track As Integer) As Integer", 1), 256);
}

// Bass and treble are set together, after a read whose 16-bit error, the
// low half of the handler's result, is 0; a read that fails fills nothing,
// so the other value goes back as preset.
TEST_F(TracksTest, BassAndTrebleAreSetOnlyAfterAReadWithoutA16BitError) {
    QTMediaHandler sound = HandlerOf(2);
    struct Row {
        // Only the low 16 bits decide. 0x10000 and 0xFFFF0000 end in 0x0000 and count as success,
        // the latter although it is negative as a 32-bit number; 0x80000001 ends in 0x0001 and
        // counts as an error.
        int32_t result;
        bool sets;
    } rows[] = {
        {kQTParamErr, false},
        {int32_t(0x10000), true},
        {int32_t(0xFFFF0000u), true},
        {int32_t(0x80000001u), false},
        {QT_BAD_COMPONENT_SELECTOR, false},
    };
    for (const Row &row : rows) {
        for (bool bass : {true, false}) {
            SCOPED_TRACE(std::string(bass ? "bass " : "treble ") + std::to_string(row.result));
            // Preset anew on each turn, because a turn that sets the pair leaves other values
            // behind.
            qt->Set(sound, kQTFieldBass, -7);
            qt->Set(sound, kQTFieldTreble, 9);
            qt->FailCall(kQTMediaGetSoundBassAndTreble, 1, row.result);
            // Cleared after the presets, just before the one member call whose component calls are
            // counted.
            qt->ClearLog();
            Set(bass ? kSetters[6] : kSetters[7], 2, 5);
            EXPECT_EQ(mt::ComponentCallsTo(kQTMediaSetSoundBassAndTreble).size(), row.sets ? 1u : 0u);
            // When the bass is set after 0x10000, the bass becomes 5 and the treble 0, not 9: the
            // read filled nothing, so the member's own starting 0 is written back. After paramErr
            // nothing is written, and the pair stays at -7 and 9.
            EXPECT_EQ(qt->Get(sound, kQTFieldBass), row.sets ? (bass ? 5 : 0) : -7);
            EXPECT_EQ(qt->Get(sound, kQTFieldTreble), row.sets ? (bass ? 0 : 5) : 9);
        }
    }
}

}  // namespace
