// The MoviePlayer extension through its controller: presets without one,
// the clamps, the actions with their widths and Booleans, the position and
// the selection, the current frame and McDoAction.
#include <functional>
#include <limits>

#include "tests/movie/members.h"
#include "tests/support/pictures.h"

namespace {

using mt::kPlayer;
using mt::Member;

// The spelling here is the one the tests hand to Member to pick the method, so it must not be
// changed on this side alone.
const char *const kMovieChanged = "mcMovieChenged";
const char *const kGetVolume = "mcGetVolume as integer";
const char *const kSetVolume = "mcSetVolume( vol as integer )";
const char *const kStep = "mcStep( s as integer )";
const char *const kSelectionRange = "mcSetSelectionRange( start as double, duration as double )";
const char *const kGrowBox = "mcSetGrowBoxBounds";
const char *const kGetKeys = "mcGetKeysEnabled as Boolean";
const char *const kSetKeys = "mcSetKeysEnabled( keys as Boolean )";
const char *const kGetPlaySelection = "mcGetPlaySelection as Boolean";
const char *const kSetPlaySelection = "mcSetPlaySelection( play as Boolean )";
const char *const kInfo = "mcGetControllerInfo as integer";
const char *const kCurrentPicture = "GetMovieCurrentPicture as Picture";
const char *const kDoAction = "McDoAction( action As Integer, param As MemoryBlock)";

// Ten frames of 60 units at 600, tagged 10 to 19: one second.
QTStandInTrackSpec TenFrames() { return kt::VideoTrack(600, 10, 60, 10); }
// Three seconds at 600.
QTStandInTrackSpec ThreeSeconds() { return kt::VideoTrack(600, 3, 600, 0); }

// Counts by exact name; a comparison that holds adds 1. It serves to show that nil does not reach
// a service which expects a player.
int ServiceCalls(const std::string &service) {
    int n = 0;
    for (const std::string &called : rbhost::ServicesCalled()) n += called == service;
    return n;
}

// The address of a block's bytes, as the host's service gives it.
intptr_t BytesOf(const void *block) {
    // The resolver gives an untyped address, so the signature is supplied here. The result is an
    // integer because the call log keeps its arguments as integers, and the two are compared
    // directly.
    auto getPtr = reinterpret_cast<void *(*)(const void *)>(rbhost::Resolve("memoryBlockGetPtr"));
    return reinterpret_cast<intptr_t>(getPtr(block));
}

class PlayerTest : public mt::MembersTest {
protected:
    // The last time record a time action handed the controller.
    QTTimeRecord LastTime(QTMovieController mc) {
        // The controller's fields are read one at a time as plain numbers and put together again:
        // lo is the unsigned low word, hi the signed high word. The base goes through intptr_t to
        // become a pointer again.
        QTTimeRecord r;
        r.lo = static_cast<uint32_t>(qt->Get(mc, kQTFieldLastTimeLo));
        r.hi = static_cast<int32_t>(qt->Get(mc, kQTFieldLastTimeHi));
        r.scale = static_cast<int32_t>(qt->Get(mc, kQTFieldLastTimeScale));
        r.base = reinterpret_cast<QTTimeBase>(static_cast<intptr_t>(qt->Get(mc, kQTFieldLastTimeBase)));
        return r;
    }
    // A time record is only meaningful with its time base, so the tests compare the one sent with
    // the movie's own.
    QTTimeBase TimeBaseOf(QTMovie movie) {
        return reinterpret_cast<QTTimeBase>(kt::Dispatch(kQTGetMovieTimeBase, {kt::Arg(movie)}));
    }
};

// Every member run once on a player; what each gives is checked by the caller.
struct Results {
    double position;
    uint8_t looping, palindrome, keys, playSelection;
    int32_t volume, info;
    bool picture;
};

// Getters run before their setters, so the results show the state the player came with and not
// what this function set. A member added to the extension belongs here too, or the test of the
// presets will not cover it.
Results RunEveryMember(const void *player) {
    Results r;
    r.position = mt::GetDouble(kPlayer, "Position", player);
    mt::SetDouble(kPlayer, "Position", player, 1.0);
    r.looping = mt::GetBoolean(kPlayer, "Looping", player);
    mt::SetBoolean(kPlayer, "Looping", player, 1);
    r.palindrome = mt::GetBoolean(kPlayer, "Palindrome", player);
    mt::SetBoolean(kPlayer, "Palindrome", player, 1);
    Member<void>(kPlayer, kMovieChanged, player);
    Member<void>(kPlayer, "mcEnableEditing( ed as Boolean )", player, int32_t(1));
    r.volume = Member<int32_t>(kPlayer, kGetVolume, player);
    Member<void>(kPlayer, kSetVolume, player, int32_t(128));
    Member<void>(kPlayer, kStep, player, int32_t(1));
    Member<void>(kPlayer, kSelectionRange, player, 0.5, 1.0);
    Member<void>(kPlayer, kGrowBox, player);
    r.keys = Member<uint8_t>(kPlayer, kGetKeys, player);
    Member<void>(kPlayer, kSetKeys, player, int32_t(1));
    r.playSelection = Member<uint8_t>(kPlayer, kGetPlaySelection, player);
    Member<void>(kPlayer, kSetPlaySelection, player, int32_t(1));
    Member<void>(kPlayer, "mcUndo", player);
    Member<void>(kPlayer, "mcCut( flag as integer )", player, int32_t(0));
    Member<void>(kPlayer, "mcCopy( flag as integer )", player, int32_t(0));
    Member<void>(kPlayer, "mcPaste( flag as integer )", player, int32_t(0));
    Member<void>(kPlayer, "mcClear", player);
    r.info = Member<int32_t>(kPlayer, kInfo, player);
    // Owned releases the picture, if there is one, at the end of the function; the caller only
    // learns whether one came.
    kt::Owned picture(Member<void *>(kPlayer, kCurrentPicture, player));
    r.picture = static_cast<bool>(picture);
    // A set action is handed on even with a nil block, so the block is not what stops this call.
    // Only the lack of a controller can keep it from QuickTime.
    Member<void>(kPlayer, kDoAction, player, int32_t(mcActionSetLooping), static_cast<void *>(nullptr));
    return r;
}

TEST_F(PlayerTest, WithoutAControllerEveryMemberGivesItsPresetAndCallsNoQuickTime) {
    // This player exists but has no controller, so the host can be asked about it; nil is the
    // second case in the loop and must be caught before that.
    kt::Owned idle = kt::MakeMoviePlayer(nullptr);
    for (const void *player : {idle.get(), static_cast<const void *>(nullptr)}) {
        SCOPED_TRACE(player ? "a player without a controller" : "nil");
        // Both logs are cleared in each round, so that calls made for the first player do not
        // count against nil.
        qt->ClearLog();
        rbhost::ClearCallLog();
        Results r = RunEveryMember(player);
        EXPECT_EQ(r.position, 0.0);
        EXPECT_EQ(r.looping, 0);
        EXPECT_EQ(r.palindrome, 0);
        EXPECT_EQ(r.keys, 0);
        EXPECT_EQ(r.playSelection, 0);
        // The preset is -1, not 0, since 0 is a volume a controller can really have.
        EXPECT_EQ(r.volume, -1);
        EXPECT_EQ(r.info, 0);
        EXPECT_FALSE(r.picture);
        EXPECT_EQ(qt->LogSize(), 0) << "QuickTime was called";
        // Only nil is checked here, because for the idle player asking the host is the way to
        // learn that it has no controller.
        if (!player) {
            EXPECT_EQ(ServiceCalls("getMoviePlayerController"), 0) << "nil was handed to the host";
        }
    }
}

// A controller without a movie: the members that need the movie stop after
// asking for it; the others still reach the controller.
TEST_F(PlayerTest, WithoutAMovieTheMembersThatNeedOneDoNothing) {
    // The controller is real and can be called, but it has no movie to give.
    kt::TestController mc(nullptr);
    kt::Owned player = kt::MakeMoviePlayer(mc);
    struct Row {
        const char *what;
        // The members differ in their arguments and results, so each call is wrapped in a function
        // of one shape.
        std::function<void()> call;
    } rows[] = {
        {"Position =", [&] { mt::SetDouble(kPlayer, "Position", player.get(), 1.0); }},
        {kMovieChanged, [&] { Member<void>(kPlayer, kMovieChanged, player.get()); }},
        {kSelectionRange, [&] { Member<void>(kPlayer, kSelectionRange, player.get(), 0.0, 1.0); }},
        {"mcPaste", [&] { Member<void>(kPlayer, "mcPaste( flag as integer )", player.get(), int32_t(0)); }},
        {kCurrentPicture, [&] { EXPECT_EQ(Member<void *>(kPlayer, kCurrentPicture, player.get()), nullptr); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        qt->ClearLog();
        row.call();
        // One call in the log, the request for the movie, means that the member stopped right
        // there. For mcPaste it also means that the scrap was not touched.
        ASSERT_EQ(qt->LogSize(), 1);
        EXPECT_EQ(qt->LogEntry(0)->componentSelector, static_cast<uint32_t>(kQTMCGetIndMovie));
    }
    // Reading the position gives its preset of 0 without a movie, while the volume belongs to the
    // controller and comes back as its full 256.
    EXPECT_EQ(mt::GetDouble(kPlayer, "Position", player.get()), 0.0);
    EXPECT_EQ(Member<int32_t>(kPlayer, kGetVolume, player.get()), 256);
}

TEST_F(PlayerTest, VolumeIsKeptToZeroThroughFullAndReadAtSixteenBits) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    // The limits must be applied to the full 32 bits before the volume is narrowed. The low 16
    // bits of INT32_MAX are 0xFFFF, or -1, yet the volume set has to be 256. 257 is the first
    // value above the range and -5 stands for those below it.
    struct Row {
        int32_t vol, set;
    } rows[] = {{-5, 0}, {1000, 256}, {128, 128}, {256, 256}, {0, 0}, {257, 256}, {INT32_MIN, 0}, {INT32_MAX, 256}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.vol);
        Member<void>(kPlayer, kSetVolume, stage.player.get(), row.vol);
        EXPECT_EQ(qt->Get(stage.controller, kQTFieldVolume), row.set);
        EXPECT_EQ(Member<int32_t>(kPlayer, kGetVolume, stage.player.get()), row.set);
    }
    // A volume the controller keeps below 0 comes back sign-extended.
    qt->Set(stage.controller, kQTFieldVolume, -3);
    // In 16 bits -3 is 0xFFFD, which would read as 65533 if it were widened without its sign.
    EXPECT_EQ(Member<int32_t>(kPlayer, kGetVolume, stage.player.get()), -3);
    // A controller that fills nothing leaves the preset.
    qt->FailCall(kQTMCDoAction, 1, kQTParamErr);
    // The result is the same -1 as without a controller, so a failed call is not taken for
    // silence.
    EXPECT_EQ(Member<int32_t>(kPlayer, kGetVolume, stage.player.get()), -1);
}

// Each flag as a property or a pair of methods; only the low byte of the
// host's Boolean counts.
TEST_F(PlayerTest, FlagsTakeTheLowByteOfTheBooleanAndReadBack) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    const void *player = stage.player.get();
    // One row ties together a setter, its getter, the action the setter must send and the field it
    // must change. With four flags handled alike, a member wired to its neighbour's action would
    // show here.
    struct Flag {
        const char *name;
        int32_t field;
        int16_t setAction;
        std::function<void(int32_t)> set;
        std::function<uint8_t()> get;
    } flags[] = {
        {"Looping", kQTFieldLooping, mcActionSetLooping, [&](int32_t v) { mt::SetBoolean(kPlayer, "Looping", player, v); },
         [&] { return mt::GetBoolean(kPlayer, "Looping", player); }},
        {"Palindrome", kQTFieldPalindrome, mcActionSetLoopIsPalindrome,
         [&](int32_t v) { mt::SetBoolean(kPlayer, "Palindrome", player, v); },
         [&] { return mt::GetBoolean(kPlayer, "Palindrome", player); }},
        {"keys", kQTFieldKeysEnabled, mcActionSetKeysEnabled, [&](int32_t v) { Member<void>(kPlayer, kSetKeys, player, v); },
         [&] { return Member<uint8_t>(kPlayer, kGetKeys, player); }},
        {"play selection", kQTFieldPlaySelection, mcActionSetPlaySelection,
         [&](int32_t v) { Member<void>(kPlayer, kSetPlaySelection, player, v); },
         [&] { return Member<uint8_t>(kPlayer, kGetPlaySelection, player); }},
    };
    // The parameter carries the whole low byte, not a tidy 0 or 1: 0x1FF travels as 0xFF and 2 as
    // 2. Reading back gives 1 for both. 0x100 and -256 have a low byte of 0 and so clear the flag.
    struct Value {
        int32_t host;
        intptr_t params;
        uint8_t read;
    } values[] = {{1, 1, 1}, {0, 0, 0}, {0x100, 0, 0}, {0x1FF, 0xFF, 1}, {-256, 0, 0}, {2, 2, 1}, {-1, 0xFF, 1}};
    for (const Flag &flag : flags) {
        // The stage is new, so the flags start out off. This has to come before the values, the
        // last of which leaves the flag on.
        EXPECT_EQ(flag.get(), 0) << flag.name;
        for (const Value &value : values) {
            SCOPED_TRACE(std::string(flag.name) + " set to " + std::to_string(value.host));
            qt->ClearLog();
            flag.set(value.host);
            // The actions are gathered before the flag is read back, so that only the setter's own
            // call is counted.
            std::vector<QTStandInCall> actions = mt::ComponentCallsTo(kQTMCDoAction);
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(actions[0].args[1], flag.setAction);
            EXPECT_EQ(actions[0].args[2], value.params);
            EXPECT_EQ(qt->Get(stage.controller, flag.field), value.read);
            EXPECT_EQ(flag.get(), value.read);
        }
    }
}

TEST_F(PlayerTest, PositionGoesToTheTimeGivenAndNeverBeforeTheStart) {
    mt::Stage stage(600, mt::kBox, {ThreeSeconds()});
    const void *player = stage.player.get();
    QTTimeBase base = TimeBaseOf(stage.movie);
    // Seconds are multiplied by the scale of 600 and cut, not rounded: 1.5 gives 900, and 2.9999
    // gives 1799.94 and so 1799. Negative times and NaN both become 0.
    struct Row {
        double seconds;
        uint32_t lo;
        TimeValue time;  // where the movie is after it
    } rows[] = {
        {1.5, 900, 900},
        {-2.0, 0, 0},
        {10.0, 6000, 1800},  // passed on unclamped; the controller keeps to the end
        {2.9999, 1799, 1799},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        mt::SetDouble(kPlayer, "Position", player, row.seconds);
        // The record shows what the member sent and the movie's time what the controller made of
        // it. The two differ for 10 seconds: 6000 is sent, but the movie stops at 1800.
        QTTimeRecord r = LastTime(stage.controller);
        EXPECT_EQ(r.lo, row.lo);
        EXPECT_EQ(r.hi, 0);
        EXPECT_EQ(r.scale, 600);
        EXPECT_EQ(r.base, base);
        EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), row.time);
        // Seconds are units over 600, so 900 reads back as 1.5 and the cut 1799 as a little less
        // than 2.9999.
        EXPECT_EQ(mt::GetDouble(kPlayer, "Position", player), row.time / 600.0);  // the controller's scale, not 1000
    }
}

TEST_F(PlayerTest, SelectionRangeStartsAtZeroAtTheEarliestAndEndsAtTheEnd) {
    mt::Stage stage(600, mt::kBox, {ThreeSeconds()});
    // The duration is cut to what is left after the start. From -1 the start becomes 0, and 5
    // seconds, or 3000 units, shrink to 1800. From 2 seconds, or 1200, only 600 units are left. A
    // start at 1799 with no duration gives an empty selection.
    struct Row {
        double start, duration;
        TimeValue selectionStart;
        uint32_t durationLo;
    } rows[] = {
        {-1.0, 5.0, 0, 1800},
        {2.0, 5.0, 1200, 600},
        {0.5, 1.0, 300, 600},
        {2.9999, 0.0, 1799, 0},
        {1.0, -0.5, 600, static_cast<uint32_t>(-300)},  // a negative duration passes into the low word as it is
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + ", " + std::to_string(row.duration));
        qt->ClearLog();
        Member<void>(kPlayer, kSelectionRange, stage.player.get(), row.start, row.duration);
        std::vector<QTStandInCall> actions = mt::ComponentCallsTo(kQTMCDoAction);
        // There are two actions and their order matters: the beginning is set first, then the
        // duration measured from it.
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0].args[1], mcActionSetSelectionBegin);
        EXPECT_EQ(actions[1].args[1], mcActionSetSelectionDuration);
        EXPECT_EQ(qt->Get(stage.movie, kQTFieldSelectionStart), row.selectionStart);
        // The duration comes last and replaces the record of the beginning, so this record is the
        // duration's. The beginning is checked through the movie just above. For -300 the low word
        // is 4294966996 and the high word stays 0.
        QTTimeRecord r = LastTime(stage.controller);
        EXPECT_EQ(r.lo, row.durationLo);
        EXPECT_EQ(r.hi, 0);
        EXPECT_EQ(r.scale, 600);
        EXPECT_EQ(r.base, TimeBaseOf(stage.movie));
    }
    // The loop looks only at the duration that was sent. This asks the movie itself, which has its
    // whole 1800 units selected.
    Member<void>(kPlayer, kSelectionRange, stage.player.get(), -1.0, 5.0);
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldSelectionDuration), 1800);
}

TEST_F(PlayerTest, StepMovesByFramesEitherWay) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    Member<void>(kPlayer, kStep, stage.player.get(), int32_t(3));
    // Frames last 60 units, so three steps forward lead from 0 to 180 and two back from there to
    // 60.
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), 180);
    Member<void>(kPlayer, kStep, stage.player.get(), int32_t(-2));
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), 60);
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldLastStep), -2);
}

TEST_F(PlayerTest, GrowBoxChangesAndInfoReachTheController) {
    // The sound track is there for the controller's info, which has to report it below.
    mt::Stage stage(600, mt::kBox, {TenFrames(), kt::SoundTrack(600, 600)});
    Member<void>(kPlayer, kGrowBox, stage.player.get());
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldGrowBoxTop), 0);
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldGrowBoxLeft), 0);
    // The bounds are 16 by 16 at the origin although the frames are only 4 by 3, so they do not
    // follow the movie's box.
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldGrowBoxBottom), 16);
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldGrowBoxRight), 16);

    Member<void>(kPlayer, kMovieChanged, stage.player.get());
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldMovieChangedCount), 1);

    EXPECT_EQ(Member<int32_t>(kPlayer, kInfo, stage.player.get()), mcInfoHasSound);
    qt->Set(stage.controller, kQTFieldExtraInfoFlags, INT32_MIN);  // all 32 bits come back
    // INT32_MIN has only the top bit set. It comes back together with the flag for sound, so the
    // value is neither narrowed nor stripped of its sign bit.
    EXPECT_EQ(Member<int32_t>(kPlayer, kInfo, stage.player.get()), INT32_MIN | mcInfoHasSound);
    qt->FailCall(kQTMCGetControllerInfo, 1, kQTParamErr);
    // A controller that fails leaves the preset of 0, which reads as no flags at all.
    EXPECT_EQ(Member<int32_t>(kPlayer, kInfo, stage.player.get()), 0);
}

TEST_F(PlayerTest, CurrentPictureIsTheFrameAtTheMoviesTime) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    // Time 130 lies in the third frame, 120 to 180, which is tagged 12. A picture taken at the
    // start would show 10 instead.
    kt::Dispatch(kQTSetMovieTimeValue, {kt::Arg(stage.movie.get()), 130});
    kt::Owned picture(Member<void *>(kPlayer, kCurrentPicture, stage.player.get()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(kt::PixelText(kt::PicturePixels(picture.get())), kt::PixelText(kt::FramePixels(12, 4, 3)));
    // The QuickTime picture is only a step on the way and must be gone once the host has its own.
    EXPECT_EQ(qt->LiveCount(kQTStandInPictures), 0);
}

TEST_F(PlayerTest, CurrentPictureGivesNilAndLeavesNothingWhateverFails) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    void *result = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            result = Member<void *>(kPlayer, kCurrentPicture, stage.player.get());
            // Released in each round so that a round which succeeds leaves no host picture behind;
            // only the pointer's value is looked at afterwards.
            rbhost::Release(result);
        },
        [&](const kt::FailurePoint &, int) { EXPECT_EQ(result, nullptr); });
    EXPECT_GE(struck, 3);  // GetMoviePict, GetDIBFromPICT, REALBuildPictureFromDIB at least
}

TEST_F(PlayerTest, DoActionHandsOnTheActionAndTheBlocksBytes) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    // Four bytes are given where the action writes two, so the remaining AA AA shows that nothing
    // was written past the volume.
    kt::Owned block(rbhost::NewMemoryBlock(std::string("\xAA\xAA\xAA\xAA", 4)));
    Member<void>(kPlayer, kDoAction, stage.player.get(), int32_t(mcActionGetVolume), block.get());
    EXPECT_EQ(kt::Hex(rbhost::MemoryBlockBytes(block.get())), "00 01 AA AA");  // 256, 16 bits, little-endian

    // The action travels in 16 bits, as the controller takes it.
    qt->Set(stage.controller, kQTFieldVolume, 128);
    // The low 16 bits of this number are the plain action, so it must do the same as above. The
    // volume was changed to 128, or 80 00, so that a call which did nothing would leave the old 00
    // 01 and be noticed.
    Member<void>(kPlayer, kDoAction, stage.player.get(), int32_t(0x10000 + mcActionGetVolume), block.get());
    EXPECT_EQ(kt::Hex(rbhost::MemoryBlockBytes(block.get())), "80 00 AA AA");

    Member<void>(kPlayer, kDoAction, stage.player.get(), int32_t(99), static_cast<void *>(nullptr));
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldLastAction), 99);
    // Nil travels as a parameter of 0; it does not stop a code the library does not know.
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldLastActionParams), 0);
}

// The known actions whose parameter is an address: a block smaller than
// what the controller reads or writes there, or nil, does nothing.
TEST_F(PlayerTest, DoActionWithABlockTooSmallForAKnownActionDoesNothing) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    // Taken from the type rather than written as a number, so that the limit follows the size of
    // the record.
    const int32_t kTime = sizeof(QTTimeRecord);
    // The size is the least the action needs: a whole record for the times, 2 bytes for the 16-bit
    // volume, 1 for a Boolean and 8 for the rectangle.
    struct Row {
        int16_t action;
        int32_t size;
    } rows[] = {
        {mcActionGoToTime, kTime},          {mcActionGetVolume, 2},          {mcActionGetLooping, 1},
        {mcActionGetLoopIsPalindrome, 1},   {mcActionSetGrowBoxBounds, 8},   {mcActionSetSelectionBegin, kTime},
        {mcActionSetSelectionDuration, kTime}, {mcActionGetKeysEnabled, 1}, {mcActionGetPlaySelection, 1},
    };
    for (const Row &row : rows) {
        // One byte short, just enough, and nil. For the Booleans one byte short is an empty block,
        // which is refused like nil.
        for (int32_t size : {row.size - 1, row.size, -1}) {  // -1: nil
            SCOPED_TRACE("action " + std::to_string(row.action) + ", block of " + std::to_string(size));
            kt::Owned block(size < 0 ? nullptr : rbhost::NewMemoryBlock(std::string(size_t(size), '\xAA')));
            qt->ClearLog();
            Member<void>(kPlayer, kDoAction, stage.player.get(), int32_t(row.action), block.get());
            std::vector<QTStandInCall> actions = mt::ComponentCallsTo(kQTMCDoAction);
            if (size < row.size) {
                EXPECT_EQ(qt->LogSize(), 0) << "QuickTime was called";
                // A block that was refused must also be unchanged, which the AA filling shows.
                if (block) {
                    EXPECT_EQ(rbhost::MemoryBlockBytes(block.get()), std::string(size_t(size), '\xAA'));
                }
                continue;
            }
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(actions[0].args[1], row.action);
            // The controller gets the address of the bytes inside the block, not that of the block
            // object, so what it writes lands where the program reads it.
            EXPECT_EQ(actions[0].args[2], BytesOf(block.get()));
        }
    }
}

// Set actions carry their value in the parameter itself, and codes the
// library does not know are the program's to size: both are handed on.
TEST_F(PlayerTest, DoActionHandsOnSetActionsAndUnknownCodesWhateverTheBlock) {
    mt::Stage stage(600, mt::kBox, {TenFrames()});
    // An empty block is a real object without bytes, and not the same as nil.
    kt::Owned empty(rbhost::NewMemoryBlock(std::string()));
    const void *nil = nullptr;
    // The first four actions are known but need no address, so nil is no obstacle. 99 and 0 are
    // codes without a known size, and a block of any length has to pass, even one of none.
    struct Row {
        int32_t action;
        const void *block;
    } rows[] = {
        {mcActionSetVolume, nil}, {mcActionStep, nil},     {mcActionSetLooping, nil}, {mcActionSetKeysEnabled, nil},
        {99, nil},                {99, empty.get()},       {0, empty.get()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("action " + std::to_string(row.action) + (row.block ? ", empty block" : ", nil"));
        qt->ClearLog();
        Member<void>(kPlayer, kDoAction, stage.player.get(), row.action, row.block);
        std::vector<QTStandInCall> actions = mt::ComponentCallsTo(kQTMCDoAction);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].args[1], row.action);
        // Nil arrives as 0. For the empty block the expected value is whatever address the host
        // gives for it.
        EXPECT_EQ(actions[0].args[2], row.block ? BytesOf(row.block) : 0);
    }
}

}  // namespace
