// QuickTime's values as it may give them: out-parameters left as the caller
// preset them by a call that succeeds, so that each member's preset shows;
// tracks without a media, and media descriptions that fail.
#include <functional>

#include "tests/movie/members.h"

namespace {

using mt::kMovie;
using mt::kPlayer;
using mt::Member;

class ToolkitValuesTest : public mt::MembersTest {};

// Each getter once with its out-parameter left unwritten by a call that
// succeeds, then again with it written: the preset, then the value.
struct Row {
    const char *what;
    uint32_t selector;  // a component call's own for component calls
    std::function<double()> get;
    double preset, value;
};

void ExpectPresetsThenValues(const QTStandInControl *qt, const Row *rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Row &row = rows[i];
        SCOPED_TRACE(row.what);
        qt->LeaveOutputs(row.selector, 1);
        EXPECT_EQ(row.get(), row.preset);
        EXPECT_EQ(row.get(), row.value);
    }
    EXPECT_EQ(qt->MisuseCount(), 0) << kt::QuickTimeMisuses();
}

TEST_F(ToolkitValuesTest, PlayerGettersGiveTheirPresetsWhenTheControllerFillsNothing) {
    mt::Stage stage(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)});
    const void *player = stage.player.get();
    kt::Dispatch(kQTSetMovieTimeValue, {kt::Arg(stage.movie.get()), 150});
    for (int32_t field : {kQTFieldLooping, kQTFieldPalindrome, kQTFieldKeysEnabled, kQTFieldPlaySelection})
        qt->Set(stage.controller, field, 1);
    qt->Set(stage.controller, kQTFieldVolume, 200);
    const int32_t info = static_cast<int32_t>(mcInfoHasSound | mcInfoIsLooping | mcInfoIsInPalindrome);
    auto boolean = [&](const char *property) { return [=] { return double(mt::GetBoolean(kPlayer, property, player)); }; };
    auto method = [&](const char *declaration) { return [=] { return double(Member<uint8_t>(kPlayer, declaration, player)); }; };
    const Row rows[] = {
        // the time comes back; the scale stays 1000
        {"Position", kQTMCGetCurrentTime, [&] { return mt::GetDouble(kPlayer, "Position", player); }, 0.15, 0.25},
        {"Looping", kQTMCDoAction, boolean("Looping"), 0, 1},
        {"Palindrome", kQTMCDoAction, boolean("Palindrome"), 0, 1},
        {"mcGetKeysEnabled", kQTMCDoAction, method("mcGetKeysEnabled as Boolean"), 0, 1},
        {"mcGetPlaySelection", kQTMCDoAction, method("mcGetPlaySelection as Boolean"), 0, 1},
        {"mcGetVolume", kQTMCDoAction, [&] { return double(Member<int32_t>(kPlayer, "mcGetVolume as integer", player)); },
         -1, 200},
        {"mcGetControllerInfo", kQTMCGetControllerInfo,
         [&] { return double(Member<int32_t>(kPlayer, "mcGetControllerInfo as integer", player)); }, 0, info},
    };
    ExpectPresetsThenValues(qt, rows, sizeof rows / sizeof rows[0]);
}

// The controller's true is any byte but 0 (0x80, 1, 0xFF, 2 in turn); each
// getter gives the host's True, 1, for every one of them.
TEST_F(ToolkitValuesTest, BooleanGettersGiveOneForEveryTrueByteTheControllerFills) {
    mt::Stage stage(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10)});
    const void *player = stage.player.get();
    for (int32_t field : {kQTFieldLooping, kQTFieldPalindrome, kQTFieldKeysEnabled, kQTFieldPlaySelection})
        qt->Set(stage.controller, field, 1);
    const std::function<uint8_t()> getters[] = {
        [&] { return mt::GetBoolean(kPlayer, "Looping", player); },
        [&] { return mt::GetBoolean(kPlayer, "Palindrome", player); },
        [&] { return Member<uint8_t>(kPlayer, "mcGetKeysEnabled as Boolean", player); },
        [&] { return Member<uint8_t>(kPlayer, "mcGetPlaySelection as Boolean", player); },
    };
    for (size_t g = 0; g < 4; ++g)
        for (int fill = 0; fill < 4; ++fill) EXPECT_EQ(getters[g](), 1) << "getter " << g << ", fill " << fill;
}

// Track 1 video, track 2 sound with bass -7, treble 9 and balance -20.
TEST_F(ToolkitValuesTest, HandlerAndMediaGettersGiveTheirPresetsWhenQuickTimeFillsNothing) {
    mt::Stage stage(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)});
    const void *movie = stage.hostMovie.get();
    QTMedia sound = reinterpret_cast<QTMedia>(kt::Dispatch(kQTGetTrackMedia, {kt::Arg(stage.movie.track(2))}));
    void *handler = reinterpret_cast<void *>(kt::Dispatch(kQTGetMediaHandler, {kt::Arg(sound)}));
    qt->Set(handler, kQTFieldBass, -7);
    qt->Set(handler, kQTFieldTreble, 9);
    qt->Set(handler, kQTFieldBalance, -20);
    auto integer = [&](const char *declaration) {
        return [=] { return double(Member<int32_t>(kMovie, declaration, movie, int32_t(2))); };
    };
    auto typeOf = [&] {
        kt::Owned type(Member<void *>(kMovie, "GetMovieTrackMediaType(track As Integer) As String", movie, int32_t(1)));
        return double(type ? rbhost::StringBytes(type.get()).size() : -1);
    };
    const Row rows[] = {
        {"MediaGetEffectiveVolume", kQTMediaGetEffectiveVolume, integer("MediaGetEffectiveVolume(track As Integer) As Integer"),
         0, 256},
        {"MediaGetSoundBass", kQTMediaGetSoundBassAndTreble, integer("MediaGetSoundBass(track As Integer) As Integer"), 0, -7},
        {"MediaGetSoundTreble", kQTMediaGetSoundBassAndTreble, integer("MediaGetSoundTreble(track As Integer) As Integer"),
         0, 9},
        {"MediaGetSoundBalance", kQTMediaGetSoundBalance, integer("MediaGetSoundBalance(track As Integer) As Integer"), 0,
         -20},
        // no type: the empty String; then "vide"
        {"GetMovieTrackMediaType", kQTGetMediaHandlerDescription, typeOf, 0, 4},
    };
    ExpectPresetsThenValues(qt, rows, sizeof rows / sizeof rows[0]);

    // A read that succeeds without filling gives the presets as read: the
    // value not set goes back as 0.
    for (bool bass : {true, false}) {
        SCOPED_TRACE(bass ? "bass" : "treble");
        qt->Set(handler, kQTFieldBass, -7);
        qt->Set(handler, kQTFieldTreble, 9);
        qt->LeaveOutputs(kQTMediaGetSoundBassAndTreble, 1);
        Member<void>(kMovie, bass ? "MediaSetSoundBass( track As Integer, bass As Integer)"
                                  : "MediaSetSoundTreble( track As Integer, bass As Integer)",
                     movie, int32_t(2), int32_t(5));
        EXPECT_EQ(qt->Get(handler, kQTFieldBass), bass ? 5 : 0);
        EXPECT_EQ(qt->Get(handler, kQTFieldTreble), bass ? 0 : 5);
    }
}

// A track whose media QuickTime does not give: the track's own members
// work, the media's and the handler's give their defaults, and the media
// type String is empty; likewise when the description fails.
TEST_F(ToolkitValuesTest, ATrackWithoutAMediaGivesTheMediaDefaults) {
    mt::Stage stage(600, mt::kBox, {kt::SoundTrack(1000, 2900)});
    const void *movie = stage.hostMovie.get();
    QTTrack track = stage.movie.track(1);
    auto integer = [&](const char *declaration) { return Member<int32_t>(kMovie, declaration, movie, int32_t(1)); };
    auto real = [&](const char *declaration) { return Member<double>(kMovie, declaration, movie, int32_t(1)); };
    auto type = [&] {
        kt::Owned s(Member<void *>(kMovie, "GetMovieTrackMediaType(track As Integer) As String", movie, int32_t(1)));
        return s ? rbhost::StringBytes(s.get()) : std::string("(nil)");
    };
    QTMedia media = reinterpret_cast<QTMedia>(kt::Dispatch(kQTGetTrackMedia, {kt::Arg(track)}));
    qt->Set(media, kQTFieldCreationTime, 7);
    qt->Set(track, kQTFieldHasMedia, 0);
    EXPECT_EQ(type(), "");
    EXPECT_EQ(real("GetMediaCreationTime(track As Integer) As Double"), 0.0);
    EXPECT_EQ(real("GetMediaModificationTime(track As Integer) As Double"), 0.0);
    EXPECT_EQ(real("GetMediaDuration(track As Integer) As Double"), 0.0);
    EXPECT_EQ(integer("SetMediaTimeScale(track As Integer) As Integer"), 0);
    EXPECT_EQ(integer("MediaGetEffectiveVolume(track As Integer) As Integer"), 0);
    EXPECT_EQ(integer("MediaGetSoundBalance(track As Integer) As Integer"), 0);
    Member<void>(kMovie, "MediaSetSoundBass( track As Integer, bass As Integer)", movie, int32_t(1), int32_t(5));
    EXPECT_TRUE(mt::ComponentCallsTo(kQTMediaSetSoundBassAndTreble).empty());
    EXPECT_EQ(integer("GetTrackVolume(track As Integer) As Integer"), 256);
    EXPECT_EQ(integer("GetTrackDuration(track As Integer) As Integer"), 1740);

    qt->Set(track, kQTFieldHasMedia, 1);
    EXPECT_EQ(type(), "soun");
    EXPECT_EQ(real("GetMediaCreationTime(track As Integer) As Double"), 7.0);
    qt->FailCall(kQTGetMediaHandlerDescription, 1, kQTParamErr);
    EXPECT_EQ(type(), "");
    EXPECT_EQ(qt->MisuseCount(), 0) << kt::QuickTimeMisuses();
}

}  // namespace
