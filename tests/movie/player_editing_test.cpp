// Editing through the player: cut, copy and paste by way of the scrap,
// clear and undo, with every movie from the controller or the scrap gone
// when the call returns.
#include "tests/movie/members.h"

namespace {

using mt::kPlayer;
using mt::Member;

// Member is handed a method with parameters by its whole declaration, one without by its bare
// name, as with mcClear below.
const char *const kEnable = "mcEnableEditing( ed as Boolean )";
const char *const kCut = "mcCut( flag as integer )";
const char *const kCopy = "mcCopy( flag as integer )";
const char *const kPaste = "mcPaste( flag as integer )";

// The answer is in the movie's own units: 600 is one second for the movies here.
TimeValue Duration(QTMovie movie) { return static_cast<TimeValue>(kt::Dispatch(kQTGetMovieDuration, {kt::Arg(movie)})); }

// Ten frames and a second of sound at 600, editing on, frames 2 to 4 (120
// to 300) selected.
class PlayerEditingTest : public mt::MembersTest {
protected:
    // The base class comes first, since the stage is built on what it sets up. Editing is switched
    // on before the selection is made, and the log is cleared last, so that a test counts only its
    // own calls.
    void SetUp() override {
        mt::MembersTest::SetUp();
        stage = new mt::Stage(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)});
        Member<void>(kPlayer, kEnable, player(), int32_t(1));
        Select(120, 180);
        qt->ClearLog();
    }
    // The stage, which holds the player, the controller and the movie, goes before the base class
    // tears down.
    void TearDown() override {
        delete stage;
        mt::MembersTest::TearDown();
    }
    const void *player() const { return stage->player.get(); }
    QTMovie movie() const { return stage->movie; }
    // The second number is a length, not an end: Select(120, 180) ends at 300.
    void Select(TimeValue start, TimeValue duration) {
        kt::Dispatch(kQTSetMovieSelection, {kt::Arg(movie()), start, duration});
    }
    // Puts a movie of `duration` units at 600, its box at `box`, on the scrap.
    void PutOnScrap(TimeValue duration, QTRect box) {
        {
            // One frame fills the whole duration. The inner block disposes of this movie before
            // the log is cleared, so its disposal is not mistaken for one by the player, nor does
            // it add to the live movies.
            kt::TestMovie other(600, box, {kt::VideoTrack(600, 1, duration, 50)});
            kt::Dispatch(kQTPutMovieOnScrap, {kt::Arg(other.get()), 0});
        }
        qt->ClearLog();
    }
    // An empty scrap gives -1, which no real duration can be confused with, not even 0.
    TimeValue ScrapDuration() { return qt->ScrapMovie() ? Duration(qt->ScrapMovie()) : -1; }
    mt::Stage *stage = nullptr;
};

TEST_F(PlayerEditingTest, EditingIsTurnedOnByTheLowByteOfTheBoolean) {
    // 0x100 and -256 are not zero as whole words but have a low byte of 0, so they turn editing
    // off. 0x201 has a low byte of 1 and -1 one of 0xFF, and both turn it on.
    struct Row {
        int32_t host;
        int64_t editing;
    } rows[] = {{0, 0}, {1, 1}, {0x100, 0}, {0x201, 1}, {-1, 1}, {-256, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.host);
        Member<void>(kPlayer, kEnable, player(), row.host);
        EXPECT_EQ(qt->Get(stage->controller, kQTFieldEditing), row.editing);
    }
    EXPECT_EQ(qt->MisuseCount(), 0) << kt::QuickTimeMisuses();  // 0 or 1 travelled, never the host's word
}

TEST_F(PlayerEditingTest, CutPutsTheSelectionOnTheScrapAndLeavesAnEmptySelection) {
    Member<void>(kPlayer, kCut, player(), int32_t(0x22));
    EXPECT_EQ(ScrapDuration(), 180);
    // Taking 180 units out of 600 leaves 420.
    EXPECT_EQ(Duration(movie()), 420);
    TimeValue now = static_cast<TimeValue>(qt->Get(movie(), kQTFieldTime));
    // After the cut the selection is an insertion point at the movie's current time, whatever that
    // time is.
    EXPECT_EQ(qt->Get(movie(), kQTFieldSelectionStart), now);
    EXPECT_EQ(qt->Get(movie(), kQTFieldSelectionDuration), 0);
    // The controller has to be told once that its movie was changed behind it.
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldMovieChangedCount), 1);

    std::vector<QTStandInCall> put = mt::CallsTo(kQTPutMovieOnScrap), disposed = mt::CallsTo(kQTDisposeMovie);
    ASSERT_EQ(put.size(), 1u);
    // The flag is handed on as it came; 0x22 is merely easy to recognise.
    EXPECT_EQ(put[0].args[1], 0x22);
    ASSERT_EQ(disposed.size(), 1u);
    EXPECT_EQ(disposed[0].args[0], put[0].args[0]);  // the movie cut out, once on the scrap
    // The movie left is the stage's own; what the scrap keeps does not count as live.
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
}

// Nothing selected, or a controller that cuts nothing: the scrap keeps its
// movie and the movie its selection.
TEST_F(PlayerEditingTest, CutThatGivesNoMovieChangesNeitherScrapNorSelection) {
    // A movie of 1200 units cannot be mistaken for the 180 a cut would put there, so a scrap
    // overwritten or emptied shows.
    PutOnScrap(1200, mt::kBox);
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "MCCut fails" : "nothing selected");
        Select(120, failing ? 180 : 0);
        if (failing) qt->FailCall(kQTMCCut, 1, QT_MEM_FULL_ERR);
        // Select goes through the dispatcher and is logged, so the log is cleared after it. The
        // failure set for MCCut stays in force.
        qt->ClearLog();
        Member<void>(kPlayer, kCut, player(), int32_t(0));
        EXPECT_EQ(qt->LogSize(), 1);  // MCCut, nothing more
        EXPECT_EQ(ScrapDuration(), 1200);
        EXPECT_EQ(Duration(movie()), 600);
        EXPECT_EQ(qt->Get(movie(), kQTFieldSelectionStart), 120);
        EXPECT_EQ(qt->Get(movie(), kQTFieldSelectionDuration), failing ? 180 : 0);
        EXPECT_EQ(qt->Get(stage->controller, kQTFieldMovieChangedCount), 0);
    }
}

TEST_F(PlayerEditingTest, CopyPutsTheSelectionOnTheScrapAndLeavesTheMovie) {
    Member<void>(kPlayer, kCopy, player(), int32_t(7));
    EXPECT_EQ(ScrapDuration(), 180);
    EXPECT_EQ(Duration(movie()), 600);
    std::vector<QTStandInCall> put = mt::CallsTo(kQTPutMovieOnScrap);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].args[1], 7);
    EXPECT_EQ(mt::CallsTo(kQTDisposeMovie).size(), 1u);
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);

    // The second half copies with nothing selected. PutOnScrap also clears the log, so the first
    // copy's call to the scrap is not counted again.
    PutOnScrap(1200, mt::kBox);
    Select(0, 0);
    Member<void>(kPlayer, kCopy, player(), int32_t(0));
    EXPECT_EQ(ScrapDuration(), 1200);
    EXPECT_TRUE(mt::CallsTo(kQTPutMovieOnScrap).empty());
}

TEST_F(PlayerEditingTest, PastedMovieAtFortyThirtyIsMovedToTheOrigin) {
    PutOnScrap(240, {30, 40, 33, 44});  // left 40, top 30
    // With an empty selection the paste only adds: 600 + 240 = 840 units.
    Select(0, 0);
    Member<void>(kPlayer, kPaste, player(), int32_t(5));
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldPasteCount), 1);
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldPastedBoxTop), 0);
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldPastedBoxLeft), 0);
    // The box moves without changing size: 33 - 30 = 3 high and 44 - 40 = 4 wide.
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldPastedBoxBottom), 3);
    EXPECT_EQ(qt->Get(stage->controller, kQTFieldPastedBoxRight), 4);
    EXPECT_EQ(Duration(movie()), 840);
    std::vector<QTStandInCall> fromScrap = mt::CallsTo(kQTNewMovieFromScrap);
    ASSERT_EQ(fromScrap.size(), 1u);
    EXPECT_EQ(fromScrap[0].args[0], 5);
    std::vector<QTStandInCall> pasted = mt::ComponentCallsTo(kQTMCPaste), disposed = mt::CallsTo(kQTDisposeMovie);
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_EQ(disposed.size(), 1u);
    // Checked on its own, because two zeros would satisfy the next line without any movie having
    // been pasted or disposed of.
    EXPECT_NE(pasted[0].args[1], 0);
    EXPECT_EQ(disposed[0].args[0], pasted[0].args[1]);
    EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
    EXPECT_NE(qt->ScrapMovie(), nullptr);  // the scrap keeps its own
}

TEST_F(PlayerEditingTest, AnEmptyScrapLeavesThePastingToTheController) {
    Member<void>(kPlayer, kPaste, player(), int32_t(0));
    std::vector<QTStandInCall> pasted = mt::ComponentCallsTo(kQTMCPaste);
    ASSERT_EQ(pasted.size(), 1u);
    // The controller is still asked to paste, but with 0 in place of a movie. The movie keeps its
    // 600 units here, and there is nothing to dispose of.
    EXPECT_EQ(pasted[0].args[1], 0);
    EXPECT_TRUE(mt::CallsTo(kQTDisposeMovie).empty());
    EXPECT_EQ(Duration(movie()), 600);
}

// A scrap that reports an error pastes nothing; a movie that came with the
// error is disposed of all the same.
TEST_F(PlayerEditingTest, AScrapErrorPastesNothingAndDisposesOfWhatCameBack) {
    PutOnScrap(240, mt::kBox);
    struct Row {
        const char *what;
        bool withMovie;
    } rows[] = {{"an error and a movie", true}, {"an error alone", false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // ReportError lets the call give its movie along with the error, while FailCall gives
        // none. The player has to go by the error in both cases, yet dispose only where a movie
        // came.
        if (row.withMovie)
            qt->ReportError(kQTNewMovieFromScrap, 1, QT_MEM_FULL_ERR);
        else
            qt->FailCall(kQTNewMovieFromScrap, 1, QT_MEM_FULL_ERR);
        qt->ClearLog();
        Member<void>(kPlayer, kPaste, player(), int32_t(0));
        EXPECT_TRUE(mt::ComponentCallsTo(kQTMCPaste).empty());
        EXPECT_EQ(mt::CallsTo(kQTDisposeMovie).size(), row.withMovie ? 1u : 0u);
        EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
        EXPECT_EQ(Duration(movie()), 600);
    }
}

TEST_F(PlayerEditingTest, ClearDropsTheSelectionAndUndoPutsItBack) {
    // The scrap is filled so that a clear which behaved like a cut would replace the 1200 units
    // with 180.
    PutOnScrap(1200, mt::kBox);
    Member<void>(kPlayer, "mcClear", player());
    EXPECT_EQ(Duration(movie()), 420);
    EXPECT_EQ(ScrapDuration(), 1200);
    Member<void>(kPlayer, "mcUndo", player());
    EXPECT_EQ(Duration(movie()), 600);
    // Undo brings back the selection as well as the 180 units taken out.
    EXPECT_EQ(qt->Get(movie(), kQTFieldSelectionDuration), 180);
}

// Each failure on the way, QuickTime's or the host's, leaves no movie
// behind.
TEST_F(PlayerEditingTest, EachFailureLeavesNoMovieBehind) {
    // Without a movie on the scrap the paste would have nothing to leave behind.
    PutOnScrap(240, mt::kBox);
    for (const char *declaration : {kCut, kCopy, kPaste}) {
        SCOPED_TRACE(declaration);
        int struck = kt::SweepAllocationFailures(
            [&] {
                // The sweep runs this body many times on one stage. The selection is therefore
                // made anew in each round, and the undo at the end takes back the edit before the
                // next one.
                Select(120, 180);
                Member<void>(kPlayer, declaration, player(), int32_t(0));
                kt::Dispatch(kQTSetMovieSelection, {kt::Arg(movie()), 0, 0});
                Member<void>(kPlayer, "mcUndo", player());
            },
            [](const kt::FailurePoint &, int) {});
        // At least one failure must have struck; otherwise the sweep would pass without having
        // tested anything.
        EXPECT_GE(struck, 1);
    }
}

}  // namespace
