// The Movie extension's properties and rows 1 to 19: times converted with
// the movie's scale and kept where they must be, rates, volumes, the box,
// the scrap and the frame at a time.
#include <functional>
#include <limits>

#include "tests/movie/members.h"
#include "tests/support/pictures.h"

namespace {

using mt::kMovie;
using mt::Member;

// Compares unequal even to itself, so it slips past ordinary range checks. The tables below expect
// it to become 0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// These declarations are lookup keys for Member and FindMember, not prose. Changing their wording,
// even the spelling "widht", may leave a member unfound.
const char *const kPosterTime = "GetMoviePosterTime as double";
const char *const kSetPosterTime = "SetMoviePosterTime( poster as double )";
const char *const kSelection = "SetMovieSelection(start as double, duration as double)";
const char *const kGetRate = "GetMovieRate as double";
const char *const kSetRate = "SetMovieRate(rate as double)";
const char *const kGetPreferredRate = "GetMoviePreferredRate as double";
const char *const kSetPreferredRate = "SetMoviePreferredRate(rate as double)";
const char *const kSetBox = "SetMovieBox( left as integer, top as integer, widht as integer, height as integer )";
const char *const kPict = "GetMoviePict( t as double ) as Picture";
const char *const kOnScrap = "PutMovieOnScrap( flag as integer ) as integer";
const char *const kGetPreferredVolume = "GetMoviePreferredVolume As Integer";
const char *const kSetPreferredVolume = "SetMoviePreferredVolume( volume As Integer)";
const char *const kGetVolume = "GetMovieVolume As Integer";
const char *const kSetVolume = "SetMovieVolume( volume As Integer)";
const char *const kTrackCount = "GetMovieTrackCount As Integer";

// Ten frames of one second each at 600, tagged 20 to 29.
QTStandInTrackSpec TenSeconds() { return kt::VideoTrack(600, 10, 600, 20); }

class MovieMembersTest : public mt::MembersTest {
protected:
    // The arguments of the one call of a selector since the log was cleared.
    std::vector<intptr_t> ArgsOf(uint32_t selector) {
        std::vector<QTStandInCall> calls = mt::CallsTo(selector);
        EXPECT_EQ(calls.size(), 1u) << "calls of " << selector;
        // The EXPECT above does not stop the test, so calls[0] must not be reached with no calls.
        // Callers get an empty vector and have to check its size or use at().
        if (calls.empty()) return {};
        return std::vector<intptr_t>(calls[0].args, calls[0].args + calls[0].argc);
    }
};

// A Movie without a QuickTime movie reads as an empty movie, and nothing
// that hands the missing movie on gives a NaN.
TEST_F(MovieMembersTest, AMovieWithoutAQuickTimeMovieReadsAsEmpty) {
    kt::Owned bare = kt::MakeMovie(nullptr);
    for (const void *m : {bare.get(), static_cast<const void *>(nullptr)}) {
        SCOPED_TRACE(m ? "no QuickTime movie" : "nil");
        // Starts the host's log afresh for each pass, so that the check at the end of the nil pass
        // does not see services called for bare.
        rbhost::ClearCallLog();
        EXPECT_EQ(mt::GetDouble(kMovie, "Position", m), 0.0);
        EXPECT_EQ(mt::GetDouble(kMovie, "Duration", m), 0.0);
        // With time 0 and duration 0 the end is already reached, so an empty movie is at its end.
        EXPECT_EQ(mt::GetBoolean(kMovie, "EOF", m), 1);
        EXPECT_EQ(Member<double>(kMovie, kPosterTime, m), 0.0);
        EXPECT_EQ(Member<double>(kMovie, kGetRate, m), 0.0);
        EXPECT_EQ(Member<double>(kMovie, kGetPreferredRate, m), 0.0);
        EXPECT_EQ(Member<int32_t>(kMovie, kGetPreferredVolume, m), 0);
        EXPECT_EQ(Member<int32_t>(kMovie, kGetVolume, m), 0);
        EXPECT_EQ(Member<int32_t>(kMovie, kTrackCount, m), 0);
        EXPECT_EQ(Member<int32_t>(kMovie, kOnScrap, m, int32_t(0)), kQTParamErr);
        EXPECT_EQ(qt->ScrapMovie(), nullptr);
        // The setters hand the missing movie on and change nothing.
        mt::SetDouble(kMovie, "Position", m, 2.0);
        Member<void>(kMovie, "GoToBeginningOfMovie", m);
        Member<void>(kMovie, "GoToEndOfMovie", m);
        Member<void>(kMovie, kSetPosterTime, m, 1.0);
        Member<void>(kMovie, kSelection, m, 1.0, 2.0);
        Member<void>(kMovie, kSetRate, m, 1.0);
        Member<void>(kMovie, kSetBox, m, int32_t(0), int32_t(0), int32_t(10), int32_t(10));
        Member<void>(kMovie, kSetVolume, m, int32_t(10));
        // The dates and the frame ask QuickTime nothing.
        qt->ClearLog();
        EXPECT_EQ(Member<double>(kMovie, "GetMovieCreationTime As Double", m), 0.0);
        EXPECT_EQ(Member<double>(kMovie, "GetMovieModificationTime As Double", m), 0.0);
        EXPECT_EQ(Member<void *>(kMovie, kPict, m, 1.0), nullptr);
        EXPECT_EQ(qt->LogSize(), 0);
        // Nil has no QuickTime movie: the host is not asked for one.
        if (!m) {
            // The streamed message is evaluated only when the check fails, that is when the list
            // is not empty, so front() has an element to give.
            EXPECT_TRUE(rbhost::ServicesCalled().empty()) << rbhost::ServicesCalled().front();
        }
    }
}

// A time scale of 0, as a failing GetMovieTimeScale gives: every conversion
// gives 0.0 or time 0, never a NaN or a division by zero.
TEST_F(MovieMembersTest, ATimeScaleOfZeroGivesZeroTimes) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    const void *player = stage.player.get();
    // 1200 is 2 seconds at 600. With time and poster away from 0, the 0.0 read below comes from
    // the failed scale and not from a movie standing at its start.
    kt::Dispatch(kQTSetMovieTimeValue, {kt::Arg(stage.movie.get()), 1200});
    kt::Dispatch(kQTSetMoviePosterTime, {kt::Arg(stage.movie.get()), 1200});
    // One row for each conversion. Setter rows return 0.0 so that one check of the result fits
    // them all; a selector of 0 means that no argument is looked up in the log.
    struct Row {
        const char *what;
        std::function<double()> call;
        uint32_t selector, component;  // the call whose time argument is checked, if any
        int argument;
    } rows[] = {
        {"Position", [&] { return mt::GetDouble(kMovie, "Position", m); }, 0, 0, 0},
        {"Duration", [&] { return mt::GetDouble(kMovie, "Duration", m); }, 0, 0, 0},
        {kPosterTime, [&] { return Member<double>(kMovie, kPosterTime, m); }, 0, 0, 0},
        {"Position =", [&] { mt::SetDouble(kMovie, "Position", m, 5.0); return 0.0; }, kQTSetMovieTimeValue, 0, 1},
        {kSetPosterTime, [&] { Member<void>(kMovie, kSetPosterTime, m, 5.0); return 0.0; }, kQTSetMoviePosterTime, 0, 1},
        {"selection start", [&] { Member<void>(kMovie, kSelection, m, 5.0, 2.0); return 0.0; }, kQTSetMovieSelection, 0, 1},
        {"selection duration", [&] { Member<void>(kMovie, kSelection, m, 5.0, 2.0); return 0.0; }, kQTSetMovieSelection, 0, 2},
        {kPict, [&] { kt::Owned p(Member<void *>(kMovie, kPict, m, 5.0)); return 0.0; }, kQTGetMoviePict, 0, 1},
        {"player Position =", [&] { mt::SetDouble(mt::kPlayer, "Position", player, 5.0); return 0.0; }, 0, 0, 0},
        {"mcSetSelectionRange",
         [&] { Member<void>(mt::kPlayer, "mcSetSelectionRange( start as double, duration as double )", player, 5.0, 2.0); return 0.0; },
         0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        qt->ClearLog();
        int32_t before = qt->CallsOf(kQTGetMovieTimeScale);
        // Only the scale query fails. The movie itself stays valid, so the rest of each call runs
        // as usual with a scale of 0.
        qt->FailCall(kQTGetMovieTimeScale, 1, kQTParamErr);
        EXPECT_EQ(row.call(), 0.0);
        // Shows that the row did ask for the scale. Without this a row could pass by never meeting
        // the failure.
        EXPECT_GT(qt->CallsOf(kQTGetMovieTimeScale), before);
        if (row.selector) {
            std::vector<intptr_t> args = ArgsOf(row.selector);
            ASSERT_GT(args.size(), static_cast<size_t>(row.argument));
            EXPECT_EQ(args[row.argument], 0);
        }
        // Lifts the failure again, so that each row sets up its own.
        qt->FailCall(kQTGetMovieTimeScale, 0, 0);
    }
    // The controller's time records carry the value 0 and the scale 0.
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldLastTimeLo), 0);
    EXPECT_EQ(qt->Get(stage.controller, kQTFieldLastTimeScale), 0);
}

TEST_F(MovieMembersTest, PositionIsKeptToTheMovieAndTruncated) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    // Seconds times 600, cut to a whole unit and kept within 0 to 6000: 1000.0 would be 600000 and
    // becomes 6000, while 2.9999 is 1799.94 and becomes 1799.
    struct Row {
        double seconds;
        TimeValue time;
    } rows[] = {{1000.0, 6000}, {-1.0, 0}, {2.5, 1500}, {2.9999, 1799}, {10.0, 6000}, {kNaN, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        qt->ClearLog();
        mt::SetDouble(kMovie, "Position", m, row.seconds);
        std::vector<intptr_t> args = ArgsOf(kQTSetMovieTimeValue);
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[1], row.time);
        // Reading gives the stored unit back, not the seconds passed in: 2.9999 reads as 1799 /
        // 600.0, about 2.9983. Both sides do the same division, so exact equality holds.
        EXPECT_EQ(mt::GetDouble(kMovie, "Position", m), row.time / 600.0);
    }
    EXPECT_EQ(mt::GetDouble(kMovie, "Duration", m), 10.0);
}

TEST_F(MovieMembersTest, TruncationAtAScaleOfOneNeverRoundsUp) {
    // At this scale a unit is a whole second, so rounding would show plainly as 3 instead of 2.
    mt::Stage stage(1, mt::kBox, {kt::VideoTrack(1, 10, 1, 0)});
    mt::SetDouble(kMovie, "Position", stage.hostMovie.get(), 2.9999);
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), 2);
    EXPECT_EQ(mt::GetDouble(kMovie, "Position", stage.hostMovie.get()), 2.0);
}

TEST_F(MovieMembersTest, EndOfMovieOnceTheTimeReachesTheDuration) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    EXPECT_EQ(mt::GetBoolean(kMovie, "EOF", m), 0);
    Member<void>(kMovie, "GoToEndOfMovie", m);
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), 6000);
    EXPECT_EQ(mt::GetBoolean(kMovie, "EOF", m), 1);
    // 9.999 times 600 is 5999.4, cut to 5999. One unit short of the duration is enough for EOF to
    // be 0 again.
    mt::SetDouble(kMovie, "Position", m, 9.999);
    EXPECT_EQ(mt::GetBoolean(kMovie, "EOF", m), 0);
    Member<void>(kMovie, "GoToBeginningOfMovie", m);
    EXPECT_EQ(qt->Get(stage.movie, kQTFieldTime), 0);

    // No tracks means a duration of 0, which time 0 has already reached.
    mt::Stage empty(600, mt::kBox, {});
    EXPECT_EQ(mt::GetDouble(kMovie, "Duration", empty.hostMovie.get()), 0.0);
    EXPECT_EQ(mt::GetBoolean(kMovie, "EOF", empty.hostMovie.get()), 1);
}

TEST_F(MovieMembersTest, PosterTimeIsSecondsUnclamped) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    // Unlike Position, the poster time may lie outside the movie: 20.0 gives 12000 in a movie of
    // 6000 units, and -1.0 gives -600. Cutting to a whole unit and NaN work as they do there.
    struct Row {
        double seconds;
        TimeValue poster;
    } rows[] = {{2.5, 1500}, {20.0, 12000}, {-1.0, -600}, {2.9999, 1799}, {kNaN, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.seconds);
        Member<void>(kMovie, kSetPosterTime, m, row.seconds);
        // Asks QuickTime directly first, so an error in the setter cannot be hidden by a matching
        // one in the getter.
        EXPECT_EQ(kt::Dispatch(kQTGetMoviePosterTime, {kt::Arg(stage.movie.get())}), row.poster);
        EXPECT_EQ(Member<double>(kMovie, kPosterTime, m), row.poster / 600.0);
    }
}

TEST_F(MovieMembersTest, SelectionStartsAtZeroAtTheEarliestAndEndsAtTheEnd) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    // The start is raised to 0, and the duration is then cut so that the end stays within 6000
    // units: a start of 4.0 is 2400, which leaves 3600 of the 60000 asked for. A negative duration
    // is passed on as it is, so -1.0 gives -600.
    struct Row {
        double start, duration;
        TimeValue selectionStart, selectionDuration;
    } rows[] = {{-2.0, 100.0, 0, 6000}, {4.0, 100.0, 2400, 3600}, {1.0, 2.0, 600, 1200},
                {3.0, -1.0, 1800, -600}, {2.9999, 0.0, 1799, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + ", " + std::to_string(row.duration));
        Member<void>(kMovie, kSelection, stage.hostMovie.get(), row.start, row.duration);
        EXPECT_EQ(qt->Get(stage.movie, kQTFieldSelectionStart), row.selectionStart);
        EXPECT_EQ(qt->Get(stage.movie, kQTFieldSelectionDuration), row.selectionDuration);
    }
}

TEST_F(MovieMembersTest, RatesReadBackAsTheyWereSet) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    // Rates are held as signed 32-bit numbers with 16 fraction bits. Values beyond that range stop
    // at its ends: 1e9 reads back as 2147483647 / 65536, just under 32768, and -1e9 as -32768. The
    // smaller rates fit exactly, so they can be compared for equality.
    struct Row {
        double rate, read;
    } rows[] = {{-1.0, -1.0}, {0.5, 0.5}, {-0.5, -0.5}, {2.0, 2.0}, {0.0, 0.0},
                {kNaN, 0.0},  {1e9, 2147483647.0 / 65536.0},   {-1e9, -32768.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.rate);
        Member<void>(kMovie, kSetRate, m, row.rate);
        EXPECT_EQ(Member<double>(kMovie, kGetRate, m), row.read);
        Member<void>(kMovie, kSetPreferredRate, m, row.rate);
        EXPECT_EQ(Member<double>(kMovie, kGetPreferredRate, m), row.read);
    }
}

// The two pairs of volume rows are one routine each: they always agree.
TEST_F(MovieMembersTest, VolumeAndPreferredVolumeAreOne) {
    EXPECT_EQ(rbhost::FindMember(kMovie, kGetVolume), rbhost::FindMember(kMovie, kGetPreferredVolume));
    EXPECT_EQ(rbhost::FindMember(kMovie, kSetVolume), rbhost::FindMember(kMovie, kSetPreferredVolume));
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    const void *m = stage.hostMovie.get();
    // The volume keeps its low 16 bits, read as signed: 0x10100 becomes 0x0100, which is 256, and
    // 0x8000 becomes -32768. Nothing limits it to a range, so -5 stays -5. The rows set it by
    // either name, and both getters are read each time.
    struct Row {
        const char *set;
        int32_t volume, read;
    } rows[] = {{kSetVolume, 128, 128}, {kSetPreferredVolume, -5, -5}, {kSetVolume, 0x10100, 256},
                {kSetPreferredVolume, 0x8000, -32768}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.volume);
        Member<void>(kMovie, row.set, m, row.volume);
        EXPECT_EQ(Member<int32_t>(kMovie, kGetVolume, m), row.read);
        EXPECT_EQ(Member<int32_t>(kMovie, kGetPreferredVolume, m), row.read);
    }
}

TEST_F(MovieMembersTest, BoxIsLeftTopWidthHeightWithEachEdgeInSixteenBits) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    // The member takes left, top, width, height, but the rectangle lists top, left, bottom, right.
    // Right is left plus width and bottom is top plus height, and each edge then keeps its low 16
    // bits as signed. So -40000 becomes 25536, and the right edge -39900 becomes 25636. Twice
    // INT32_MAX is 0xFFFFFFFE, whose low half is -2.
    struct Row {
        int32_t left, top, width, height;
        QTRect box;  // top, left, bottom, right
    } rows[] = {
        {10, 20, 320, 240, {20, 10, 260, 330}},
        {0, 0, 0, 0, {0, 0, 0, 0}},
        {-40000, 0, 100, 10, {0, 25536, 10, 25636}},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, {-1, -1, -2, -2}},  // summed without overflow
        {INT32_MIN, INT32_MIN, INT32_MIN, -1, {0, 0, -1, 0}},
        {32767, 32767, 1, 1, {32767, 32767, -32768, -32768}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.left) + ", " + std::to_string(row.top));
        Member<void>(kMovie, kSetBox, stage.hostMovie.get(), row.left, row.top, row.width, row.height);
        QTRect box = {};
        // The box is read from QuickTime itself, which fills the rectangle whose address is
        // passed.
        kt::Dispatch(kQTGetMovieBox, {kt::Arg(stage.movie.get()), kt::Arg(&box)});
        EXPECT_EQ(box.top, row.box.top);
        EXPECT_EQ(box.left, row.box.left);
        EXPECT_EQ(box.bottom, row.box.bottom);
        EXPECT_EQ(box.right, row.box.right);
    }
}

TEST_F(MovieMembersTest, DatesAreQuickTimesUnsignedSeconds) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    // The top bit is set, so a signed reading would come out negative; as unsigned it is
    // 4026531841. The second date is the largest value that reads the same either way.
    qt->Set(stage.movie, kQTFieldCreationTime, 0xF0000001u);
    qt->Set(stage.movie, kQTFieldModificationTime, 0x7FFFFFFFu);
    EXPECT_EQ(Member<double>(kMovie, "GetMovieCreationTime As Double", stage.hostMovie.get()), 4026531841.0);
    EXPECT_EQ(Member<double>(kMovie, "GetMovieModificationTime As Double", stage.hostMovie.get()), 2147483647.0);
}

TEST_F(MovieMembersTest, TheWholeMovieGoesOnTheScrapAndErrorsComeBack) {
    mt::Stage stage(600, mt::kBox, {TenSeconds(), kt::SoundTrack(600, 600)});
    EXPECT_EQ(Member<int32_t>(kMovie, kTrackCount, stage.hostMovie.get()), 2);
    EXPECT_EQ(Member<int32_t>(kMovie, kOnScrap, stage.hostMovie.get(), int32_t(0x22)), 0);
    ASSERT_NE(qt->ScrapMovie(), nullptr);
    // The movie on the scrap has the full 6000 units, so it is the whole movie and not just a
    // selection.
    EXPECT_EQ(kt::Dispatch(kQTGetMovieDuration, {kt::Arg(qt->ScrapMovie())}), 6000);
    // The flag reaches QuickTime unchanged, as the argument after the movie.
    EXPECT_EQ(ArgsOf(kQTPutMovieOnScrap).at(1), 0x22);
    // QuickTime's error must come back as the member's own result, not as a general failure value.
    qt->FailCall(kQTPutMovieOnScrap, 1, -34);
    EXPECT_EQ(Member<int32_t>(kMovie, kOnScrap, stage.hostMovie.get(), int32_t(0)), -34);
}

TEST_F(MovieMembersTest, PictureTimesAreKeptToTheMovie) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    // Times are kept to 0 to 6000 as for Position. A frame lasts 600 units and tags start at 20,
    // so 1500 and 1799 both fall in the third frame, tag 22. Time 6000, the very end, still shows
    // the last frame, tag 29.
    struct Row {
        double t;
        TimeValue time;
        int32_t tag;
    } rows[] = {{-1.0, 0, 20}, {0.0, 0, 20}, {2.5, 1500, 22}, {2.9999, 1799, 22}, {100.0, 6000, 29}, {kNaN, 0, 20}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.t);
        qt->ClearLog();
        kt::Owned picture(Member<void *>(kMovie, kPict, stage.hostMovie.get(), row.t));
        ASSERT_TRUE(picture);
        EXPECT_EQ(ArgsOf(kQTGetMoviePict).at(1), row.time);
        EXPECT_EQ(kt::PixelText(kt::PicturePixels(picture.get())), kt::PixelText(kt::FramePixels(row.tag, 4, 3)));
        // QuickTime's picture must already be gone here, while the host's picture made from it is
        // still held.
        EXPECT_EQ(qt->LiveCount(kQTStandInPictures), 0);
    }
    // A box without width or height has no pixels to draw, so the result is nil even though the
    // time is valid.
    mt::Stage boxless(600, {0, 0, 0, 0}, {TenSeconds()});
    EXPECT_EQ(Member<void *>(kMovie, kPict, boxless.hostMovie.get(), 1.0), nullptr);
}

TEST_F(MovieMembersTest, PictureGivesNilAndLeavesNothingWhateverFails) {
    mt::Stage stage(600, mt::kBox, {TenSeconds()});
    void *result = nullptr;
    int struck = kt::SweepAllocationFailures(
        [&] {
            result = Member<void *>(kMovie, kPict, stage.hostMovie.get(), 1.0);
            // Released inside the call, so a run that succeeds leaves no picture behind. The check
            // below only compares the pointer and does not use the object.
            rbhost::Release(result);
        },
        [&](const kt::FailurePoint &, int) { EXPECT_EQ(result, nullptr); });
    // Guards against an empty sweep: if no allocation were struck, the check for nil would never
    // have run and the test would pass without showing anything.
    EXPECT_GE(struck, 3);
}

}  // namespace
