// The stand-in QuickTime through its dispatcher, as a binding calls it:
// movies, tracks, media, handlers, controllers, editing through the scrap,
// pictures of frames and the errors of each.
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "tests/support/movies.h"
#include "tests/support/pictures.h"

namespace {

// Top, left, bottom, right: the pictures made from this box are 4 wide and 3 high.
const QTRect kBox = {0, 0, 3, 4};  // 4 x 3

intptr_t Call(uint32_t selector, std::initializer_list<intptr_t> args = {}) { return kt::Dispatch(selector, args); }
// For calls to a component instance, that is a controller or a media handler. The result is the
// component's own, which may be an error code, a time or a handle.
intptr_t Component(const void *instance, uint32_t selector, std::initializer_list<intptr_t> args = {}) {
    return kt::DispatchComponent(instance, selector, args);
}
// This is a call as well and leaves its own success as the last error, so a second read gives 0.
int16_t MoviesError() { return static_cast<int16_t>(Call(kQTGetMoviesError)); }
template <typename T>
intptr_t A(T *p) {
    return kt::Arg(p);
}

class StandInTest : public kt::HostTest {
protected:
    // The reset comes before the base class's set-up and before the test makes its movies, so
    // counts, log, scrap and planned failures start afresh.
    void SetUp() override {
        qt = &kt::QuickTime();
        qt->Reset();
        kt::HostTest::SetUp();
    }
    // A misuse the test provoked, checked and cleared.
    void ExpectMisuse(const std::string &part) {
        // Being an ASSERT, this leaves the helper before an index of -1 could be used below.
        ASSERT_GT(qt->MisuseCount(), 0) << "no misuse noted, expected one about " << part;
        std::string last = qt->Misuse(qt->MisuseCount() - 1);
        EXPECT_NE(last.find(part), std::string::npos) << last;
        // All noted misuses are cleared, not just the last, so a later ExpectMisuse in the same
        // test cannot be satisfied by an old one.
        qt->ClearMisuses();
    }
    // The tag of the frame shown at a time. It is -1 when the picture shows no video frame and -2
    // when there was no picture, so the two cases stay apart.
    int32_t TagAt(QTMovie movie, TimeValue t) {
        QTPicHandle picture = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie), t}));
        if (!picture) return -2;
        int32_t tag = static_cast<int32_t>(qt->Get(picture, kQTFieldPictureTag));
        // The picture is the caller's to release, and its tag has to be read before that. Tests
        // that count live pictures rely on this release.
        Call(kQTKillPicture, {A(picture)});
        return tag;
    }
    const QTStandInControl *qt = nullptr;
};

// Ten frames of 60 units at 600 (one second), tagged 10 to 19.
QTStandInTrackSpec TenFrames() { return kt::VideoTrack(600, 10, 60, 10); }

TEST_F(StandInTest, MovieSettingsReadBackAsTheyWereSet) {
    kt::TestMovie movie(600, kBox);
    struct Row {
        uint32_t set, get;
        intptr_t value;
    } rows[] = {
        {kQTSetMovieRate, kQTGetMovieRate, -0x10000},
        {kQTSetMovieRate, kQTGetMovieRate, 0x8000},
        {kQTSetMoviePreferredRate, kQTGetMoviePreferredRate, -0x8000},
        {kQTSetMoviePreferredVolume, kQTGetMoviePreferredVolume, -5},  // int16, sign-extended
        {kQTSetMoviePreferredVolume, kQTGetMoviePreferredVolume, 128},
        {kQTSetMoviePosterTime, kQTGetMoviePosterTime, 450},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.set);
        EXPECT_EQ(Call(row.set, {A(movie.get()), row.value}), 0);
        // The whole pointer-sized result is compared, so a negative value that was zero-extended
        // would fail.
        EXPECT_EQ(Call(row.get, {A(movie.get())}), row.value);
        EXPECT_EQ(MoviesError(), 0);
    }
    EXPECT_EQ(Call(kQTGetMovieTimeScale, {A(movie.get())}), 600);
    // A new movie is needed for the default of 1.0, because the rows changed the first one's
    // preferred rate. The temporary lives until the end of the whole statement, after the call has
    // used it.
    EXPECT_EQ(Call(kQTGetMoviePreferredRate, {A(kt::TestMovie(600, kBox).get())}), 0x10000);
}

TEST_F(StandInTest, BoxIsSetAndMovedByOffsetRect) {
    kt::TestMovie movie(600, kBox);
    // Top 30, left 40, bottom 270 and right 360 make a box 320 wide and 240 high. The unequal
    // corner shows up swapped coordinates.
    QTRect box = {30, 40, 270, 360};
    Call(kQTSetMovieBox, {A(movie.get()), A(&box)});
    QTRect read = {};
    Call(kQTGetMovieBox, {A(movie.get()), A(&read)});
    EXPECT_EQ(std::memcmp(&read, &box, sizeof box), 0);
    // The horizontal distance comes first, then the vertical. Swapped, the top would become 30 -
    // 40 = -10 and not 0.
    Call(kQTOffsetRect, {A(&read), -read.left, -read.top});
    EXPECT_EQ(read.top, 0);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(read.bottom, 240);
    EXPECT_EQ(read.right, 320);
    Call(kQTGetMovieBox, {A(movie.get()), 0});
    EXPECT_EQ(MoviesError(), kQTParamErr);
}

TEST_F(StandInTest, DurationIsTheEndOfTheLongestTrackAndTimesStayWithinIt) {
    // The sound lasts 88200 / 44100 = 2 seconds, 1200 movie units, against 600 for the video.
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(44100, 88200)});
    EXPECT_EQ(Call(kQTGetMovieDuration, {A(movie.get())}), 1200);
    // An offset moves the whole track later, so its end and with it the movie's go from 1200 to
    // 1500.
    Call(kQTSetTrackOffset, {A(movie.track(2)), 300});
    EXPECT_EQ(Call(kQTGetMovieDuration, {A(movie.get())}), 1500);

    Call(kQTGoToEndOfMovie, {A(movie.get())});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 1500);
    Call(kQTGoToBeginningOfMovie, {A(movie.get())});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 0);
    // Times outside the movie are pinned to its ends and not refused.
    Call(kQTSetMovieTimeValue, {A(movie.get()), 99999});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 1500);
    Call(kQTSetMovieTimeValue, {A(movie.get()), -5});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 0);

    Call(kQTSetMovieTimeValue, {A(movie.get()), 700});
    QTTimeRecord now = {};
    // The time comes back twice, as the result and in the record; above, a null record was
    // accepted and the result alone used.
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), A(&now)}), 700);
    EXPECT_EQ(now.lo, 700u);
    EXPECT_EQ(now.hi, 0);
    EXPECT_EQ(now.scale, 600);
    intptr_t base = Call(kQTGetMovieTimeBase, {A(movie.get())});
    EXPECT_NE(base, 0);
    // The record names the same time base that the movie gives out. Controller actions compare
    // this base, so it has to stay the same from call to call.
    EXPECT_EQ(reinterpret_cast<intptr_t>(now.base), base);
    EXPECT_EQ(Call(kQTGetMovieTimeBase, {A(movie.get())}), base);
}

TEST_F(StandInTest, TracksCountFromOneAndOtherNumbersNameNone) {
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(600, 600)});
    EXPECT_EQ(Call(kQTGetMovieTrackCount, {A(movie.get())}), 2);
    EXPECT_NE(movie.track(1), nullptr);
    EXPECT_NE(movie.track(2), nullptr);
    EXPECT_NE(movie.track(1), movie.track(2));
    // These are the numbers just below the first track, a negative one and the one just past the
    // last track.
    for (int32_t index : {0, -1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(movie.track(index), nullptr);
        // The lookup in track() is a call through the dispatcher, and its error is still the last
        // one here.
        EXPECT_EQ(MoviesError(), kQTParamErr);
    }
}

TEST_F(StandInTest, TrackSettingsReadBackAsTheyWereSet) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    QTTrack track = movie.track(1);
    // A new track is at full volume, 256, and enabled.
    EXPECT_EQ(Call(kQTGetTrackVolume, {A(track)}), 256);
    EXPECT_EQ(Call(kQTGetTrackEnabled, {A(track)}), 1);
    EXPECT_EQ(Call(kQTGetTrackDuration, {A(track)}), 600);
    struct Row {
        uint32_t set, get;
        intptr_t value;
    } rows[] = {
        {kQTSetTrackVolume, kQTGetTrackVolume, -256},
        {kQTSetTrackEnabled, kQTGetTrackEnabled, 0},
        {kQTSetTrackEnabled, kQTGetTrackEnabled, 1},
        {kQTSetTrackOffset, kQTGetTrackOffset, 120},
        {kQTSetTrackLayer, kQTGetTrackLayer, -2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.set);
        Call(row.set, {A(track), row.value});
        EXPECT_EQ(Call(row.get, {A(track)}), row.value);
    }
    Call(kQTSetTrackUsage, {A(track), 0x0E});
    // The usage is read from the control table, which shows the stored value itself.
    EXPECT_EQ(qt->Get(track, kQTFieldUsage), 0x0E);
}

// Dates are unsigned: the top bit set still reads as a large positive value.
TEST_F(StandInTest, DatesComeBackZeroExtended) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    QTTrack track = movie.track(1);
    QTMedia media = reinterpret_cast<QTMedia>(Call(kQTGetTrackMedia, {A(track)}));
    struct Row {
        const void *handle;
        uint32_t created, modified;
    } rows[] = {
        {movie.get(), kQTGetMovieCreationTime, kQTGetMovieModificationTime},
        {track, kQTGetTrackCreationTime, kQTGetTrackModificationTime},
        {media, kQTGetMediaCreationTime, kQTGetMediaModificationTime},
    };
    for (const Row &row : rows) {
        // The control table sets the dates directly, so the test picks the exact bits that the
        // getters must return.
        qt->Set(const_cast<void *>(row.handle), kQTFieldCreationTime, 0xF0000001u);
        qt->Set(const_cast<void *>(row.handle), kQTFieldModificationTime, 0x7FFFFFFFu);
        // With 64-bit pointers a sign-extended date would read 0xFFFFFFFFF0000001. The second date
        // has its top bit clear and comes out the same either way.
        EXPECT_EQ(static_cast<uintptr_t>(Call(row.created, {A(row.handle)})), 0xF0000001u);
        EXPECT_EQ(static_cast<uintptr_t>(Call(row.modified, {A(row.handle)})), 0x7FFFFFFFu);
    }
}

TEST_F(StandInTest, MediaKeepTheirOwnTimeScaleAndType) {
    QTStandInTrackSpec bare = kt::SoundTrack(1000, 500);
    // This media has no handler to call but must still describe its type, as the third row
    // expects.
    bare.noHandler = 1;
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(44100, 88200), bare});
    struct Row {
        int track;
        // Scale and duration are the media's own units: 88200 at 44100 is 2 seconds, whatever the
        // movie's scale of 600.
        TimeScale scale;
        TimeValue duration;
        OSType type;
        bool handler;
    } rows[] = {
        {1, 600, 600, kQTVideoMediaType, true},
        {2, 44100, 88200, kQTSoundMediaType, true},
        {3, 1000, 500, kQTSoundMediaType, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.track);
        QTMedia media = reinterpret_cast<QTMedia>(Call(kQTGetTrackMedia, {A(movie.track(row.track))}));
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(Call(kQTGetMediaTimeScale, {A(media)}), row.scale);
        EXPECT_EQ(Call(kQTGetMediaDuration, {A(media)}), row.duration);
        OSType type = 0, manufacturer = 0;
        // The name is a Pascal string: a length byte and up to 255 characters, so 256 bytes hold
        // the longest one.
        uint8_t name[256] = {};
        Call(kQTGetMediaHandlerDescription, {A(media), A(&type), A(name), A(&manufacturer)});
        EXPECT_EQ(type, row.type);
        EXPECT_GT(name[0], 0);
        EXPECT_NE(manufacturer, 0u);
        type = 0;
        // The caller may pass null for the name and the manufacturer and still get the type.
        Call(kQTGetMediaHandlerDescription, {A(media), A(&type), 0, 0});
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(Call(kQTGetMediaHandler, {A(media)}) != 0, row.handler);
    }
    // A new scale counts the same content in new units.
    QTMedia video = reinterpret_cast<QTMedia>(Call(kQTGetTrackMedia, {A(movie.track(1))}));
    // One second was 600 units and is now 1200. The track's duration counts in the movie's scale
    // and so must stay at 600.
    Call(kQTSetMediaTimeScale, {A(video), 1200});
    EXPECT_EQ(Call(kQTGetMediaDuration, {A(video)}), 1200);
    EXPECT_EQ(Call(kQTGetTrackDuration, {A(movie.track(1))}), 600);
}

TEST_F(StandInTest, SoundHandlersKeepVolumeBalanceBassAndTreble) {
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(600, 600)});
    // The handler belongs to the media, not to the track, so it takes two calls to reach it.
    auto handlerOf = [&](int track) {
        intptr_t media = Call(kQTGetTrackMedia, {A(movie.track(track))});
        return reinterpret_cast<QTMediaHandler>(Call(kQTGetMediaHandler, {media}));
    };
    QTMediaHandler sound = handlerOf(2), video = handlerOf(1);
    int16_t a = 0, b = 0;
    EXPECT_EQ(Component(sound, kQTMediaGSetVolume, {128}), 0);
    Call(kQTSetTrackVolume, {A(movie.track(2)), 128});
    EXPECT_EQ(Component(sound, kQTMediaGetEffectiveVolume, {A(&a)}), 0);
    // Handler and track volume multiply, with 256 as full: 128 x 128 / 256 = 64.
    EXPECT_EQ(a, 64);
    EXPECT_EQ(Component(sound, kQTMediaSetSoundBalance, {-20}), 0);
    EXPECT_EQ(Component(sound, kQTMediaGetSoundBalance, {A(&a)}), 0);
    EXPECT_EQ(a, -20);
    EXPECT_EQ(Component(sound, kQTMediaSetSoundBassAndTreble, {-7, 9}), 0);
    EXPECT_EQ(Component(sound, kQTMediaGetSoundBassAndTreble, {A(&a), A(&b)}), 0);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(qt->Get(sound, kQTFieldBass), -7);

    // A video handler has a volume but no sound settings.
    EXPECT_EQ(Component(video, kQTMediaGSetVolume, {100}), 0);
    // Both variables get a value that the refused call must leave alone.
    a = b = 55;
    EXPECT_EQ(Component(video, kQTMediaGetSoundBassAndTreble, {A(&a), A(&b)}), QT_BAD_COMPONENT_SELECTOR);
    EXPECT_EQ(a, 55);
    // The component's result is wider than the 16 bits of the last error, so the comparison uses
    // its low half.
    EXPECT_EQ(MoviesError(), static_cast<int16_t>(QT_BAD_COMPONENT_SELECTOR));
    EXPECT_EQ(Component(video, kQTMediaSetSoundBalance, {1}), QT_BAD_COMPONENT_SELECTOR);
}

// A get action writes exactly its variable's width; the bytes after it keep
// their sentinel.
TEST_F(StandInTest, ControllerFlagsAndVolumeGoThroughTheirActions) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    kt::TestController mc(movie);
    struct Row {
        int16_t set, get;
        int32_t field;
    } rows[] = {
        {mcActionSetLooping, mcActionGetLooping, kQTFieldLooping},
        {mcActionSetLoopIsPalindrome, mcActionGetLoopIsPalindrome, kQTFieldPalindrome},
        {mcActionSetKeysEnabled, mcActionGetKeysEnabled, kQTFieldKeysEnabled},
        {mcActionSetPlaySelection, mcActionGetPlaySelection, kQTFieldPlaySelection},
    };
    // A true Boolean is a byte other than 0, not always 1.
    const uint8_t trueBytes[] = {0x80, 1, 0xFF, 2};
    // Each row takes the next byte for its one get of a true setting, so the order of the rows
    // matters, and a fifth row would need a fifth byte.
    const uint8_t *nextTrue = trueBytes;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.get);
        // The second byte guards the width: a get that wrote a 16-bit value or wider would change
        // it.
        uint8_t variable[2] = {0xAA, 0xAA};
        EXPECT_EQ(Component(mc, kQTMCDoAction, {row.get, A(variable)}), 0);
        EXPECT_EQ(variable[0], 0);
        EXPECT_EQ(variable[1], 0xAA);
        EXPECT_EQ(Component(mc, kQTMCDoAction, {row.set, 1}), 0);
        // The field holds 1 although the get below may write 0x80: the odd true byte is made for
        // the caller and not stored.
        EXPECT_EQ(qt->Get(mc, row.field), 1);
        Component(mc, kQTMCDoAction, {row.get, A(variable)});
        EXPECT_EQ(variable[0], *nextTrue++);
        EXPECT_EQ(variable[1], 0xAA);
        Component(mc, kQTMCDoAction, {row.set, 0});
        EXPECT_EQ(qt->Get(mc, row.field), 0);
    }
    // A volume is 16 bits wide, so here the second word is the guard.
    int16_t volume[2] = {-1, 0x5555};
    Component(mc, kQTMCDoAction, {mcActionGetVolume, A(volume)});
    EXPECT_EQ(volume[0], 256);
    EXPECT_EQ(volume[1], 0x5555);
    Component(mc, kQTMCDoAction, {mcActionSetVolume, 128});
    Component(mc, kQTMCDoAction, {mcActionGetVolume, A(volume)});
    EXPECT_EQ(volume[0], 128);
    EXPECT_EQ(Component(mc, kQTMCDoAction, {mcActionGetVolume, 0}), kQTParamErr);

    QTRect grow = {0, 0, 16, 16};
    // The rectangle goes by address, unlike the Booleans and the volume, whose set actions take
    // the value itself.
    Component(mc, kQTMCDoAction, {mcActionSetGrowBoxBounds, A(&grow)});
    EXPECT_EQ(qt->Get(mc, kQTFieldGrowBoxBottom), 16);
    EXPECT_EQ(qt->Get(mc, kQTFieldGrowBoxRight), 16);

    EXPECT_EQ(Component(mc, kQTMCDoAction, {99, 1234}), 0);  // unknown: ignored, noted
    // The ignored action is still recorded with its parameter, so a test can see what a caller
    // sent.
    EXPECT_EQ(qt->Get(mc, kQTFieldLastAction), 99);
    EXPECT_EQ(qt->Get(mc, kQTFieldLastActionParams), 1234);
}

TEST_F(StandInTest, TimeActionsTakeATimeRecordInAnyScale) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    kt::TestController mc(movie);
    QTTimeBase base = reinterpret_cast<QTTimeBase>(Call(kQTGetMovieTimeBase, {A(movie.get())}));
    // That is 2000 units at 1000 a second. In the movie's scale it is 1200, twice the movie's
    // length, so the time ends up at 600.
    QTTimeRecord at = {2000, 0, 1000, base};  // 2 s
    EXPECT_EQ(Component(mc, kQTMCDoAction, {mcActionGoToTime, A(&at)}), 0);
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 600);  // pinned to the end
    at = {300, 0, 600, base};
    Component(mc, kQTMCDoAction, {mcActionGoToTime, A(&at)});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 300);
    // These fields keep the record as it was passed, which lets a test check the caller's scale
    // and base and not just where the movie went.
    EXPECT_EQ(qt->Get(mc, kQTFieldLastTimeLo), 300);
    EXPECT_EQ(qt->Get(mc, kQTFieldLastTimeScale), 600);
    EXPECT_EQ(qt->Get(mc, kQTFieldLastTimeBase), reinterpret_cast<intptr_t>(base));

    TimeScale scale = 0;
    // The result is the time and the parameter receives the scale it counts in.
    EXPECT_EQ(Component(mc, kQTMCGetCurrentTime, {A(&scale)}), 300);
    EXPECT_EQ(scale, 600);

    // These start at 60 and last 120; the second record is a length, not an end time.
    QTTimeRecord begin = {60, 0, 600, base}, length = {120, 0, 600, base};
    Component(mc, kQTMCDoAction, {mcActionSetSelectionBegin, A(&begin)});
    Component(mc, kQTMCDoAction, {mcActionSetSelectionDuration, A(&length)});
    EXPECT_EQ(qt->Get(movie, kQTFieldSelectionStart), 60);
    EXPECT_EQ(qt->Get(movie, kQTFieldSelectionDuration), 120);

    Component(mc, kQTMCDoAction, {mcActionStep, 2});  // two frames of 60
    // The steps count from the current time, which setting the selection left at 300: 300 + 2 x 60
    // = 420. The next step gives 420 - 3 x 60 = 240.
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 420);
    Component(mc, kQTMCDoAction, {mcActionStep, -3});
    EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 240);
    EXPECT_EQ(qt->Get(mc, kQTFieldLastStep), -3);

    EXPECT_EQ(Component(mc, kQTMCDoAction, {mcActionGoToTime, 0}), kQTParamErr);
}

// A time record carries the time base it counts on; one that is not the
// controller's movie's is refused and leaves the movie where it was.
TEST_F(StandInTest, TimeActionsRefuseARecordOnAnotherTimeBase) {
    // Both movies have the same scale and length, so the base is the one thing wrong with the
    // records.
    kt::TestMovie movie(600, kBox, {TenFrames()}), other(600, kBox, {TenFrames()});
    kt::TestController mc(movie);
    QTTimeBase otherBase = reinterpret_cast<QTTimeBase>(Call(kQTGetMovieTimeBase, {A(other.get())}));
    // A record with no base is refused like one with the wrong base.
    for (QTTimeBase base : {otherBase, QTTimeBase(nullptr)}) {
        SCOPED_TRACE(base ? "another movie's base" : "no base");
        for (int16_t action : {mcActionGoToTime, mcActionSetSelectionBegin, mcActionSetSelectionDuration}) {
            QTTimeRecord at = {300, 0, 600, base};
            EXPECT_EQ(Component(mc, kQTMCDoAction, {action, A(&at)}), kQTParamErr);
            EXPECT_EQ(MoviesError(), kQTParamErr);
            // Clearing the misuse in each turn makes every action prove its own.
            ExpectMisuse("time record whose base");
        }
        // Checked after all three actions: none may have applied the value 300 before it refused
        // the base.
        EXPECT_EQ(Call(kQTGetMovieTime, {A(movie.get()), 0}), 0);
        EXPECT_EQ(qt->Get(movie, kQTFieldSelectionStart), 0);
        EXPECT_EQ(qt->Get(movie, kQTFieldSelectionDuration), 0);
    }
}

// The out-parameters QuickTime may leave as the caller preset them: the
// planned call still gives its result and error, but writes none of them.
TEST_F(StandInTest, APlannedCallLeavesItsOutParametersAsTheyWere) {
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(600, 600)});
    kt::TestController mc(movie);
    // This gives the first row a result other than 0, so a call that failed quietly would be
    // noticed.
    Call(kQTSetMovieTimeValue, {A(movie.get()), 120});
    qt->Set(mc, kQTFieldLooping, 1);
    QTMedia video = reinterpret_cast<QTMedia>(Call(kQTGetTrackMedia, {A(movie.track(1))}));
    QTMedia sound = reinterpret_cast<QTMedia>(Call(kQTGetTrackMedia, {A(movie.track(2))}));
    const void *handler = reinterpret_cast<const void *>(Call(kQTGetMediaHandler, {A(sound)}));
    // None of the calls below writes this value, so a word that still holds it was not written.
    const int16_t kSentinel = 0x5A5A;
    struct Row {
        const char *what;
        uint32_t selector;  // a component call's own for component calls
        // The calls are kept as functions because each row makes the same one three times, on a
        // buffer refilled in between.
        std::function<intptr_t(void *)> call;  // with the out-parameter's address
        intptr_t result;
    } rows[] = {
        {"MCGetCurrentTime", kQTMCGetCurrentTime, [&](void *out) { return Component(mc, kQTMCGetCurrentTime, {A(out)}); }, 120},
        {"a get action's Boolean", kQTMCDoAction,
         [&](void *out) { return Component(mc, kQTMCDoAction, {mcActionGetLooping, A(out)}); }, 0},
        {"the volume", kQTMCDoAction, [&](void *out) { return Component(mc, kQTMCDoAction, {mcActionGetVolume, A(out)}); }, 0},
        {"MCGetControllerInfo", kQTMCGetControllerInfo,
         [&](void *out) { return Component(mc, kQTMCGetControllerInfo, {A(out)}); }, 0},
        {"MediaGetEffectiveVolume", kQTMediaGetEffectiveVolume,
         [&](void *out) { return Component(handler, kQTMediaGetEffectiveVolume, {A(out)}); }, 0},
        {"MediaGetSoundBalance", kQTMediaGetSoundBalance,
         [&](void *out) { return Component(handler, kQTMediaGetSoundBalance, {A(out)}); }, 0},
        {"MediaGetSoundBassAndTreble", kQTMediaGetSoundBassAndTreble,
         [&](void *out) {
             // Bass and treble go into neighbouring words of the buffer, so the check of all words
             // covers both.
             return Component(handler, kQTMediaGetSoundBassAndTreble, {A(out), A(static_cast<int16_t *>(out) + 1)});
         }, 0},
        {"GetMediaHandlerDescription", kQTGetMediaHandlerDescription,
         [&](void *out) { return Call(kQTGetMediaHandlerDescription, {A(video), A(out), 0, 0}); }, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Four words are enough for the widest output here, and a shorter one leaves guard words
        // after it.
        int16_t out[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
        // The plan names the second call counted from now, not from the start of the test. Two
        // rows share kQTMCDoAction and work because of that.
        qt->LeaveOutputs(row.selector, 2);
        EXPECT_EQ(row.call(out), row.result);
        // The first call must still write, which also shows that the call writes to this buffer at
        // all.
        EXPECT_NE(out[0], kSentinel) << "the first call is not the planned one";
        std::fill(std::begin(out), std::end(out), kSentinel);
        EXPECT_EQ(row.call(out), row.result);
        // The caller gets no hint that the outputs were left: the result is the usual one and
        // there is no error.
        EXPECT_EQ(MoviesError(), 0);
        for (int16_t word : out) EXPECT_EQ(word, kSentinel);
        // The plan is used up by one call, so the third writes again.
        EXPECT_EQ(row.call(out), row.result);
        EXPECT_NE(out[0], kSentinel) << "a later call left its out-parameter too";
    }
}

// A track may have no media; it still plays and counts.
TEST_F(StandInTest, ATrackWithoutAMediaGivesNone) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    // The control table takes the media away from an existing track.
    qt->Set(movie.track(1), kQTFieldHasMedia, 0);
    EXPECT_EQ(Call(kQTGetTrackMedia, {A(movie.track(1))}), 0);
    // No media is a valid answer, not a failure, so a caller cannot tell it from the error alone.
    EXPECT_EQ(MoviesError(), 0);
    EXPECT_EQ(Call(kQTGetTrackDuration, {A(movie.track(1))}), 600);
    // 130 lies in the third frame, 120 to 180, whose tag is 12.
    EXPECT_EQ(TagAt(movie, 130), 12);
}

TEST_F(StandInTest, ControllerGivesItsMovieAndCountsChanges) {
    kt::TestMovie movie(600, kBox, {TenFrames(), kt::SoundTrack(600, 600)});
    // The second controller is made without a movie, to show what its calls answer.
    kt::TestController mc(movie), none(nullptr);
    EXPECT_EQ(Component(mc, kQTMCGetIndMovie, {0}), A(movie.get()));
    // A controller has one movie, at index 0. Index 1 gives none.
    EXPECT_EQ(Component(mc, kQTMCGetIndMovie, {1}), 0);
    EXPECT_EQ(Component(none, kQTMCGetIndMovie, {0}), 0);
    EXPECT_EQ(Component(mc, kQTMCMovieChanged, {A(movie.get())}), 0);
    EXPECT_EQ(qt->Get(mc, kQTFieldMovieChangedCount), 1);
    TimeScale scale = 1000;
    EXPECT_EQ(Component(none, kQTMCGetCurrentTime, {A(&scale)}), 0);
    // With no movie there is no scale to report, so the variable keeps what the caller put there.
    EXPECT_EQ(scale, 1000);

    int32_t flags = -1;
    EXPECT_EQ(Component(mc, kQTMCGetControllerInfo, {A(&flags)}), 0);
    // The initial -1 has all bits set, so this also shows that the flags are written whole and not
    // merged into the old value.
    EXPECT_EQ(flags, mcInfoHasSound);
    Component(mc, kQTMCEnableEditing, {1});
    Call(kQTSetMovieSelection, {A(movie.get()), 0, 60});
    // Flags set this way are added to those the controller works out, so a test can present bits
    // that its state would not give.
    qt->Set(mc, kQTFieldExtraInfoFlags, 1 << 20);
    Component(mc, kQTMCGetControllerInfo, {A(&flags)});
    EXPECT_EQ(flags, mcInfoHasSound | mcInfoEditingEnabled | mcInfoCutAvailable | mcInfoCopyAvailable |
                         mcInfoClearAvailable | (1 << 20));
}

// Ten frames tagged 10..19; frames 2 to 4 (120 to 300) are selected.
class EditingTest : public StandInTest {
protected:
    // The base class must come first, since it resets everything made so far. The movie must exist
    // before its controller, and both before the calls that enable editing and select 120 to 300.
    void SetUp() override {
        StandInTest::SetUp();
        movie = new kt::TestMovie(600, kBox, {TenFrames(), kt::SoundTrack(600, 600)});
        mc = new kt::TestController(*movie);
        Component(*mc, kQTMCEnableEditing, {1});
        Call(kQTSetMovieSelection, {A(movie->get()), 120, 180});
    }
    // The reverse order of the set-up: the controller goes while its movie still exists.
    void TearDown() override {
        delete mc;
        delete movie;
        StandInTest::TearDown();
    }
    TimeValue Duration(QTMovie m) { return static_cast<TimeValue>(Call(kQTGetMovieDuration, {A(m)})); }
    // The fixture owns both objects. They are pointers because plain members would be made before
    // SetUp runs its reset.
    kt::TestMovie *movie = nullptr;
    kt::TestController *mc = nullptr;
};

TEST_F(EditingTest, CutTakesTheSelectionOutAndUndoPutsItBack) {
    QTMovie cut = reinterpret_cast<QTMovie>(Component(*mc, kQTMCCut));
    ASSERT_NE(cut, nullptr);
    // The cut is a movie of its own beside the fixture's, and the caller must dispose of it.
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 2);
    EXPECT_EQ(Duration(cut), 180);
    EXPECT_EQ(Call(kQTGetMovieTrackCount, {A(cut)}), 2);
    EXPECT_EQ(TagAt(cut, 0), 12);
    // The cut keeps the last unit of frame 14, so the selection's end at 300 falls exactly between
    // frames.
    EXPECT_EQ(TagAt(cut, 179), 14);
    EXPECT_EQ(Duration(*movie), 420);
    EXPECT_EQ(TagAt(*movie, 119), 11);
    // Frame 15 began at 300 and moved 180 earlier to close the gap.
    EXPECT_EQ(TagAt(*movie, 120), 15);
    EXPECT_EQ(qt->Get(*movie, kQTFieldSelectionStart), 120);
    // What is left is an insertion point where the selection began.
    EXPECT_EQ(qt->Get(*movie, kQTFieldSelectionDuration), 0);
    Call(kQTDisposeMovie, {A(cut)});

    // The cut movie is already disposed of, so undo has to work from what the controller kept
    // itself. It restores the selection as well as the frames.
    EXPECT_EQ(Component(*mc, kQTMCUndo), 0);
    EXPECT_EQ(Duration(*movie), 600);
    EXPECT_EQ(TagAt(*movie, 120), 12);
    EXPECT_EQ(qt->Get(*movie, kQTFieldSelectionDuration), 180);
}

TEST_F(EditingTest, CopyLeavesTheMovieAndClearDropsTheSelection) {
    QTMovie copy = reinterpret_cast<QTMovie>(Component(*mc, kQTMCCopy));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Duration(copy), 180);
    EXPECT_EQ(Duration(*movie), 600);
    Call(kQTDisposeMovie, {A(copy)});
    // The copy left the selection in place, so this removes the same 180 units. It returns no
    // movie, hence the single live one below.
    EXPECT_EQ(Component(*mc, kQTMCClear), 0);
    EXPECT_EQ(Duration(*movie), 420);
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
}

TEST_F(EditingTest, PasteInsertsTheScrapOrTheMovieGivenAtTheSelection) {
    QTMovie cut = reinterpret_cast<QTMovie>(Component(*mc, kQTMCCut));
    // The scrap takes a copy: the cut is disposed of in the next line, and the scrap still has its
    // 180 units.
    EXPECT_EQ(Call(kQTPutMovieOnScrap, {A(cut), 0}), 0);
    Call(kQTDisposeMovie, {A(cut)});
    ASSERT_NE(qt->ScrapMovie(), nullptr);
    EXPECT_EQ(Duration(qt->ScrapMovie()), 180);
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);  // the scrap's own is not counted

    Call(kQTSetMovieSelection, {A(movie->get()), 0, 0});
    // A movie argument of 0 means the scrap. The insertion point at 0 puts the content in front of
    // frame 10.
    EXPECT_EQ(Component(*mc, kQTMCPaste, {0}), 0);
    EXPECT_EQ(Duration(*movie), 600);
    EXPECT_EQ(TagAt(*movie, 0), 12);
    // The old first frame now begins where the 180 pasted units end.
    EXPECT_EQ(TagAt(*movie, 180), 10);
    // The pasted range becomes the selection, which the next paste then replaces.
    EXPECT_EQ(qt->Get(*movie, kQTFieldSelectionDuration), 180);
    EXPECT_EQ(qt->Get(*mc, kQTFieldPasteCount), 1);

    // A movie given replaces the selection; its box is what the controller saw.
    kt::TestMovie other(1200, {30, 40, 33, 44}, {kt::VideoTrack(1200, 2, 120, 50)});
    EXPECT_EQ(Component(*mc, kQTMCPaste, {A(other.get())}), 0);
    EXPECT_EQ(Duration(*movie), 420 + 120);
    EXPECT_EQ(TagAt(*movie, 0), 50);
    EXPECT_EQ(TagAt(*movie, 60), 51);
    EXPECT_EQ(TagAt(*movie, 120), 10);
    // The fields hold the box of the movie given, whose corner differs from the fixture movie's
    // box at the origin.
    EXPECT_EQ(qt->Get(*mc, kQTFieldPastedBoxTop), 30);
    EXPECT_EQ(qt->Get(*mc, kQTFieldPastedBoxLeft), 40);
}

TEST_F(EditingTest, NothingIsEditedWithoutEditingOrASelection) {
    Component(*mc, kQTMCEnableEditing, {0});
    // Selected content is not enough while editing is off, and that holds for the copy too,
    // although it would change nothing.
    EXPECT_EQ(Component(*mc, kQTMCCut), 0);
    EXPECT_EQ(Component(*mc, kQTMCCopy), 0);
    Component(*mc, kQTMCClear);
    EXPECT_EQ(Duration(*movie), 600);
    Component(*mc, kQTMCEnableEditing, {1});
    // Now editing is on but the selection is empty, so the other condition is tested alone.
    Call(kQTSetMovieSelection, {A(movie->get()), 120, 0});
    EXPECT_EQ(Component(*mc, kQTMCCut), 0);
    EXPECT_EQ(Duration(*movie), 600);
    // None of the attempts put anything on the scrap.
    EXPECT_EQ(qt->ScrapMovie(), nullptr);
}

TEST_F(StandInTest, TheScrapHoldsOneMovieAndGivesNewCopies) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    EXPECT_EQ(Call(kQTNewMovieFromScrap, {0}), 0);  // empty: no movie, no error
    EXPECT_EQ(MoviesError(), 0);
    Call(kQTPutMovieOnScrap, {A(movie.get()), 0});
    // The second movie replaces the first. Neither shows in the count of live movies, which leaves
    // the scrap's own out.
    Call(kQTPutMovieOnScrap, {A(movie.get()), 0});
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
    QTMovie a = reinterpret_cast<QTMovie>(Call(kQTNewMovieFromScrap, {0}));
    QTMovie b = reinterpret_cast<QTMovie>(Call(kQTNewMovieFromScrap, {0}));
    ASSERT_NE(a, nullptr);
    // Each call makes a separate movie that the caller disposes of; with the original that makes
    // three.
    EXPECT_NE(a, b);
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 3);
    EXPECT_EQ(Call(kQTGetMovieDuration, {A(a)}), 600);
    QTRect box = {};
    Call(kQTGetMovieBox, {A(a), A(&box)});
    // The copy carries the movie's box along with its tracks.
    EXPECT_EQ(box.right, 4);
    Call(kQTDisposeMovie, {A(a)});
    Call(kQTDisposeMovie, {A(b)});
}

TEST_F(StandInTest, PicturesShowTheFrameAtATimeAsAPackedDIB) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    struct Row {
        TimeValue time;
        // A frame covers its start but not its end: 59 shows tag 10 and 60 shows tag 11. Times
        // past the end show the last frame, and negative times the first.
        int32_t tag;
    } rows[] = {{0, 10}, {59, 10}, {60, 11}, {599, 19}, {600, 19}, {5000, 19}, {-10, 10}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(TagAt(movie, row.time), row.tag);
    }
    QTPicHandle picture = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie.get()), 130}));
    ASSERT_NE(picture, nullptr);
    // The pictures made by TagAt above were released there, so just this one is left.
    EXPECT_EQ(qt->LiveCount(kQTStandInPictures), 1);
    EXPECT_EQ(qt->Get(picture, kQTFieldPictureWidth), 4);
    EXPECT_EQ(qt->Get(picture, kQTFieldPictureHeight), 3);
    // The DIB is a separate block of global memory. The caller frees it with GlobalFree, apart
    // from the picture it was made from.
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(Call(kQTGetDIBFromPICT, {A(picture)}));
    ASSERT_NE(dib, nullptr);
    BITMAPINFOHEADER header = kt::DIBHeader(dib);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 4);
    EXPECT_EQ(header.biHeight, 3);
    EXPECT_EQ(header.biBitCount, 24);
    // A size of 0 is allowed for an uncompressed bitmap, so a reader has to work it out from
    // width, height and depth.
    EXPECT_EQ(header.biSizeImage, 0u);
    // A 24-bit DIB has no colour table, so the pixels follow the 40-byte header. Four pixels of
    // three bytes are 12, already a multiple of four, so the rows need no padding and the block
    // has 76 bytes.
    EXPECT_EQ(GlobalSize(dib), 40u + 12u * 3u);  // rows of 12 bytes
    EXPECT_EQ(kt::PixelText(kt::DIBPixels(dib)), kt::PixelText(kt::FramePixels(12, 4, 3)));
    GlobalFree(dib);
    Call(kQTKillPicture, {A(picture)});
    EXPECT_EQ(qt->LiveCount(kQTStandInPictures), 0);
}

TEST_F(StandInTest, PicturesWithoutVideoAreBlackAndAnEmptyBoxHasNone) {
    kt::TestMovie sound(600, kBox, {kt::SoundTrack(600, 600)});
    // There is a picture but no frame in it, so the tag is -1 and not -2.
    EXPECT_EQ(TagAt(sound, 0), -1);
    QTPicHandle picture = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(sound.get()), 0}));
    HGLOBAL dib = reinterpret_cast<HGLOBAL>(Call(kQTGetDIBFromPICT, {A(picture)}));
    EXPECT_EQ(kt::PixelText(kt::DIBPixels(dib)), kt::PixelText(kt::Fill(4, 3, 0)));
    GlobalFree(dib);
    Call(kQTKillPicture, {A(picture)});
    // This movie has video, so the empty box alone is what prevents the picture.
    kt::TestMovie empty(600, {0, 0, 0, 0}, {TenFrames()});
    EXPECT_EQ(Call(kQTGetMoviePict, {A(empty.get()), 0}), 0);
    EXPECT_EQ(MoviesError(), kQTParamErr);
    EXPECT_EQ(Call(kQTGetDIBFromPICT, {0}), 0);
    EXPECT_EQ(MoviesError(), kQTParamErr);
}

TEST_F(StandInTest, EveryCallLeavesItsErrorForGetMoviesError) {
    kt::TestMovie movie(600, kBox);
    EXPECT_EQ(Call(0x0999), 0);
    EXPECT_EQ(MoviesError(), kQTUnknownSelectorErr);
    EXPECT_EQ(MoviesError(), 0);  // reading it is a call that succeeded
    // A movie is not a component instance, yet the unknown selector is what gets reported, and no
    // misuse is noted for it.
    EXPECT_EQ(Component(movie.get(), 0x05FF), 0);
    EXPECT_EQ(MoviesError(), kQTUnknownSelectorErr);
    Call(kQTGetMovieDuration, {A(movie.get())});
    // A call that succeeds clears the error of the one before.
    EXPECT_EQ(MoviesError(), 0);
    // A duration of 0 could be a real one, so the error is what shows the failure. Calls that
    // return an error code, like the one on the scrap below, give it directly.
    EXPECT_EQ(Call(kQTGetMovieDuration, {0}), 0);
    EXPECT_EQ(MoviesError(), kQTParamErr);
    EXPECT_EQ(Call(kQTPutMovieOnScrap, {0, 0}), kQTParamErr);
    EXPECT_EQ(qt->MisuseCount(), 0);  // a null handle is no misuse
}

TEST_F(StandInTest, CallsAQuickTimeWouldCrashOnAreNotedAsMisuses) {
    QTMovie dead;
    {
        kt::TestMovie movie(600, kBox);
        // The handle outlives its movie, which is disposed of at the end of this block.
        dead = movie.get();
    }
    Call(kQTGetMovieDuration, {A(dead)});
    EXPECT_EQ(MoviesError(), kQTParamErr);
    ExpectMisuse("not live");
    kt::TestMovie movie(600, kBox);
    // The selector takes one argument; a second one is noted as a misuse.
    Call(kQTGetMovieDuration, {A(movie.get()), 1});
    ExpectMisuse("with 2 arguments");
    // The volume is a signed 16-bit value, at most 32767, but travels in a pointer-sized argument
    // that can hold 70000.
    Call(kQTSetMoviePreferredVolume, {A(movie.get()), 70000});
    ExpectMisuse("outside its type");
    kt::TestController mc(movie);
    // A Boolean argument must be 0 or 1, though a get action may write other true bytes.
    Component(mc, kQTMCEnableEditing, {2});
    ExpectMisuse("outside its type");
    // The control table checks its callers too: a movie has no picture tag.
    qt->Get(movie, kQTFieldPictureTag);
    ExpectMisuse("without it");
}

TEST_F(StandInTest, PlannedFailuresStrikeTheNthCallOnly) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    int32_t before = qt->CallsOf(kQTGetMoviePict);
    // The 2 counts calls from here on, so the first picture below is still made.
    qt->FailCall(kQTGetMoviePict, 2, QT_MEM_FULL_ERR);
    QTPicHandle first = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie.get()), 0}));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(MoviesError(), 0);
    EXPECT_EQ(Call(kQTGetMoviePict, {A(movie.get()), 0}), 0);
    EXPECT_EQ(MoviesError(), QT_MEM_FULL_ERR);
    QTPicHandle third = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie.get()), 0}));
    EXPECT_NE(third, nullptr);
    // The failed call is counted like the other two.
    EXPECT_EQ(qt->CallsOf(kQTGetMoviePict), before + 3);
    Call(kQTKillPicture, {A(first)});
    Call(kQTKillPicture, {A(third)});

    // A failing call that returns an error code returns the planned one.
    qt->FailCall(kQTPutMovieOnScrap, 1, -34);
    EXPECT_EQ(Call(kQTPutMovieOnScrap, {A(movie.get()), 0}), -34);
    // A planned failure skips the work as well: nothing reached the scrap.
    EXPECT_EQ(qt->ScrapMovie(), nullptr);

    // A reported error leaves the work done.
    Call(kQTPutMovieOnScrap, {A(movie.get()), 0});
    qt->ReportError(kQTNewMovieFromScrap, 1, -108);
    QTMovie pasted = reinterpret_cast<QTMovie>(Call(kQTNewMovieFromScrap, {0}));
    // Unlike FailCall, ReportError lets the call do its work, so there is a movie to dispose of
    // even though the error is set.
    EXPECT_NE(pasted, nullptr);
    EXPECT_EQ(MoviesError(), -108);
    Call(kQTDisposeMovie, {A(pasted)});

    kt::TestController mc(movie);
    // Component calls are planned by the component's own selector, and the plan is used up by the
    // first of the two calls below.
    qt->FailCall(kQTMCGetIndMovie, 1, QT_MEM_FULL_ERR);
    EXPECT_EQ(Component(mc, kQTMCGetIndMovie, {0}), 0);
    EXPECT_EQ(Component(mc, kQTMCGetIndMovie, {0}), A(movie.get()));
}

TEST_F(StandInTest, TheLogKeepsEveryCallWithItsArguments) {
    kt::TestMovie movie(600, kBox);
    kt::TestController mc(movie);
    // Whatever making the movie and the controller logged is dropped, so the entries below start
    // at 0.
    qt->ClearLog();
    Call(kQTPutMovieOnScrap, {A(movie.get()), 0x22});
    Component(mc, kQTMCDoAction, {mcActionStep, -1});
    // This has to be an ASSERT: the entries are dereferenced below, and an index past the end
    // gives null.
    ASSERT_EQ(qt->LogSize(), 2);
    const QTStandInCall *put = qt->LogEntry(0);
    EXPECT_EQ(put->selector, static_cast<uint32_t>(kQTPutMovieOnScrap));
    // A component selector of 0 marks a plain call.
    EXPECT_EQ(put->componentSelector, 0u);
    EXPECT_EQ(put->argc, 2);
    EXPECT_EQ(put->args[1], 0x22);
    const QTStandInCall *action = qt->LogEntry(1);
    // All component calls are logged under this one selector; the component's own selector stands
    // beside it.
    EXPECT_EQ(action->selector, static_cast<uint32_t>(kQTCallComponent));
    EXPECT_EQ(action->componentSelector, static_cast<uint32_t>(kQTMCDoAction));
    // The instance counts as the first argument, so the action and its parameter make three.
    EXPECT_EQ(action->argc, 3);
    EXPECT_EQ(action->args[0], A(mc.get()));
    EXPECT_EQ(action->args[2], -1);
    EXPECT_EQ(qt->LogEntry(2), nullptr);
}

// With the log off, calls are still counted and planned failures still
// strike; a reset turns the log on again.
TEST_F(StandInTest, TheLogCanBeTurnedOffWithoutLosingCountsOrFailures) {
    {
        // The inner block ends the movie's life before the reset further down.
        kt::TestMovie movie(600, kBox, {TenFrames()});
        Call(kQTGetMovieTimeScale, {A(movie.get())});
        ASSERT_GT(qt->LogSize(), 0);
        qt->RecordCalls(0);
        // Turning the log off also empties it.
        EXPECT_EQ(qt->LogSize(), 0);
        int32_t before = qt->CallsOf(kQTGetMoviePict);
        // With the log off, the second picture must still fail, so the plan cannot depend on
        // logged entries.
        qt->FailCall(kQTGetMoviePict, 2, QT_MEM_FULL_ERR);
        QTPicHandle first = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie.get()), 0}));
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(Call(kQTGetMoviePict, {A(movie.get()), 0}), 0);
        EXPECT_EQ(MoviesError(), QT_MEM_FULL_ERR);
        EXPECT_EQ(qt->CallsOf(kQTGetMoviePict), before + 2);
        Call(kQTKillPicture, {A(first)});
        EXPECT_EQ(qt->LogSize(), 0);

        qt->RecordCalls(1);
        Call(kQTGetMovieTimeScale, {A(movie.get())});
        // The log starts again from empty; the calls made while it was off are not added later.
        EXPECT_EQ(qt->LogSize(), 1);
        // The log is off when the reset comes, so the entry found at the end shows that the reset
        // turned it on.
        qt->RecordCalls(0);
    }
    qt->Reset();
    kt::TestMovie again(600, kBox);
    Call(kQTGetMovieTimeScale, {A(again.get())});
    // There is one entry for the call above; making the new movie added none.
    EXPECT_EQ(qt->LogSize(), 1);
}

}  // namespace
