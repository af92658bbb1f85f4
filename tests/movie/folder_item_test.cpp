// KaprelMovie's FolderItem extension as the host calls it: movies saved,
// flattened and updated in the files that folder items name, through the
// stand-in QuickTime. Every case loads the library afresh, so that a
// withheld service stays withheld.
#include <cstddef>

#include "tests/support/movie_files.h"
#include "tests/support/pictures.h"

namespace {

const char *const kFolderItem = "FolderItem";
// These texts do two jobs: Run finds a method by them, and the first test compares them with what
// the library registered, so they must match it to the character, spaces included.
const char *const kSave = "kpl_SaveAsMovie( m As Movie ) as Integer";
const char *const kUpdate = "kpl_UpdateMovieResource( m As Movie ) as Integer";
const char *const kFlatten = "kpl_FlattenMovieData( m As Movie ) as Integer";
// In the order the library registers them, since the first test compares the two lists index by
// index.
const char *const kAll[] = {kSave, kUpdate, kFlatten};

// The creator code expected on each file that save or flatten writes, checked both in the call's
// arguments and on the finished file.
const OSType kTVOD = QT_FOUR_CC('T', 'V', 'O', 'D');
const QTRect kBox = {0, 0, 3, 4};

intptr_t Call(uint32_t selector, std::initializer_list<intptr_t> args = {}) { return kt::Dispatch(selector, args); }

// Each case gets its own load of the library, its own scratch folder and empty logs, so a list of
// calls can be compared whole and not searched.
class FolderItemTest : public kt::HostTest {
protected:
    // Runs once, ahead of every case's SetUp and so ahead of the snapshot that the bad-input case
    // compares with.
    static void SetUpTestSuite() {
        kt::QuickTimeFiles();
        kt::SettleFirstLoads({"KaprelMovie"});
    }
    // Load clears the log through qt, so qt has to be set first. Load also comes last because its
    // ASSERT only leaves Load itself; the fatal failure then keeps the case's body from running.
    void SetUp() override {
        qt = &kt::QuickTime();
        qt->Reset();
        files = &kt::QuickTimeFiles();
        files->Reset();
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
        // Named after the running case, so that no case in this fixture finds another's files.
        folder = kt::ScratchFolder(std::string("folder-item-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Load();
    }
    // The library goes first, so that a misuse of QuickTime while it unloads is counted as well.
    void TearDown() override {
        rbhost::UnloadPlugin(library);
        EXPECT_EQ(kt::QuickTimeMisuses(), "");
        kt::HostTest::TearDown();
    }
    // KaprelMovie loaded afresh, without the services named; both logs empty.
    void Load(const char *withheld = nullptr) {
        // On the call from SetUp the library is still default-constructed, so there is nothing
        // loaded to let go; a later call in the same case drops the load that SetUp made.
        rbhost::UnloadPlugin(library);
        // Withheld before the load, so that no lookup by the new library can find the service.
        if (withheld) rbhost::Withhold(withheld);
        rbhost::ClearRegistry();
        library = rbhost::LoadPlugin(kt::LibraryPath("KaprelMovie"));
        ASSERT_TRUE(library.ok());
        // Cleared after the load, so that the services and QuickTime calls a case lists are its
        // own and not those of loading.
        rbhost::ClearCallLog();
        qt->ClearLog();
    }
    // The folder item goes first, as the object the method belongs to. Either pointer may be null,
    // which the bad-input case relies on.
    int32_t Run(const char *declaration, const void *item, const void *movie) {
        return kt::CallMember<int32_t>(kFolderItem, declaration, const_cast<void *>(item), const_cast<void *>(movie));
    }
    // Copies the entries, so a list taken here outlasts a later ClearLog. Arguments that were
    // addresses are still only numbers, to be compared and not read through.
    std::vector<QTStandInCall> QuickTimeCalls() {
        std::vector<QTStandInCall> calls;
        for (int32_t i = 0; i < qt->LogSize(); ++i) calls.push_back(*qt->LogEntry(i));
        return calls;
    }
    std::vector<uint32_t> Selectors() {
        std::vector<uint32_t> selectors;
        for (const QTStandInCall &call : QuickTimeCalls()) selectors.push_back(call.selector);
        return selectors;
    }
    // A path of exactly `length` characters in the folder.
    std::string PathOfLength(size_t length, char fill) {
        // The 4 is the length of ".mov". With a folder of 40 characters and a length of 255, 211
        // fill characters make up the rest. The folder must be at least five characters shorter
        // than the length, which leaves room for one fill character.
        EXPECT_LT(folder.size() + 4, length);
        return folder + std::string(length - folder.size() - 4, fill) + ".mov";
    }

    const QTStandInControl *qt = nullptr;
    const QTStandInFiles *files = nullptr;
    std::string folder;
    rbhost::LoadedLibrary library;
};

TEST_F(FolderItemTest, TheExtensionDeclaresItsThreeMethodsInOrder) {
    const rbhost::ClassRecord *c = rbhost::FindClass(kFolderItem, true);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->properties.empty());
    // An ASSERT, because the loop and the routine checks below index the list up to 2.
    ASSERT_EQ(c->methods.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const rbhost::Method &m = c->methods[i];
        EXPECT_EQ(m.declaration, kAll[i]);
        EXPECT_TRUE(m.parsed.valid) << m.declaration;
        ASSERT_EQ(m.parsed.parameters.size(), 1u);
        EXPECT_EQ(m.parsed.parameters[0].type, "Movie");
        EXPECT_EQ(m.parsed.result, "Integer");
        EXPECT_NE(m.routine, nullptr);
    }
    EXPECT_NE(c->methods[0].routine, c->methods[1].routine);
    EXPECT_NE(c->methods[1].routine, c->methods[2].routine);
}

// Nothing reaches a file: the file the folder item names, and the one a
// cut path would name, keep their bytes, and QuickTime hears nothing.
TEST_F(FolderItemTest, BadInputGivesParamErrBeforeAnyFileIsTouched) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10)});
    const std::string existing = folder + "existing.mov";
    // Built to the limit that the next test shows to be usable, so the first path that is too long
    // is this one plus a single character.
    const std::string victim = PathOfLength(255, 'v');  // what a path cut to 255 would name
    enum Item { kNoItem, kGoodItem, kLongItem, kVeryLongItem };
    enum MovieKind { kNoMovie, kGoodMovie, kEmptyMovie };
    // One way for the input to be bad. Either the item, the movie, a service missing for the whole
    // load, or a path lookup that fails once is at fault, and the rest of the row is good.
    struct Row {
        const char *what;
        Item item;
        MovieKind movie;
        const char *withheld;
        bool pathFails;
    } rows[] = {
        {"a nil folder item", kNoItem, kGoodMovie, nullptr, false},
        {"a nil movie", kGoodItem, kNoMovie, nullptr, false},
        {"a Movie without a QuickTime movie", kGoodItem, kEmptyMovie, nullptr, false},
        {"a folder item without a path", kGoodItem, kGoodMovie, nullptr, true},
        {"a host that gives no length-prefixed string", kGoodItem, kGoodMovie, "StringGetPString", false},
        {"a host that gives no path", kGoodItem, kGoodMovie, "REALpathFromFolderItem", false},
        {"a path of 256 characters", kLongItem, kGoodMovie, nullptr, false},
        {"a path of 300 characters", kVeryLongItem, kGoodMovie, nullptr, false},
    };
    // Taken once, so all 24 rounds, eight rows by three methods, are held to the same starting
    // point and a leftover cannot become part of a later baseline.
    const rbhost::Snapshot before = rbhost::TakeSnapshot();
    for (const Row &row : rows)
        for (const char *declaration : kAll) {
            SCOPED_TRACE(std::string(row.what) + ", " + declaration);
            // Both files are written anew each round, so damage done by one method is not blamed
            // on the next.
            kt::WriteFileBytes(existing, "old bytes");
            kt::WriteFileBytes(victim, "victim's bytes");
            Load(row.withheld);
            // Both long paths begin with the victim's: 255 + 1 = 256 and 255 + 45 = 300
            // characters. The other rows name a file that exists, so a method that went ahead
            // would change its bytes.
            const std::string path = row.item == kLongItem ? victim + "x"
                                     : row.item == kVeryLongItem ? victim + std::string(45, 'x')
                                                                 : existing;
            {
                // The inner block ends the item and the movie before leftovers are looked for;
                // held any longer, they would be counted themselves.
                kt::Owned item = row.item == kNoItem ? kt::Owned() : kt::MakeFolderItem(path);
                // Two different cases: no Movie object at all, and a Movie object whose QuickTime
                // movie is null.
                kt::Owned movie = row.movie == kNoMovie      ? kt::Owned()
                                  : row.movie == kEmptyMovie ? kt::MakeMovie(nullptr)
                                                             : kt::MakeMovie(quickTimeMovie);
                // Armed only once the item and movie exist, so that the failure meets the method's
                // own lookup.
                if (row.pathFails) rbhost::FailCall("REALpathFromFolderItem", 1);
                EXPECT_EQ(Run(declaration, item.get(), movie.get()), kQTParamErr);
            }
            // Not even FSMakeFSSpec may be called, so the input has to be checked in full before
            // the first QuickTime call.
            EXPECT_EQ(qt->LogSize(), 0) << "QuickTime was called";
            EXPECT_EQ(kt::FileBytes(existing), "old bytes");
            EXPECT_EQ(kt::FileBytes(victim), "victim's bytes");
            // The existing file was written by the test itself, so only the long paths can be
            // expected to be absent.
            if (path != existing) {
                EXPECT_FALSE(kt::FileExists(path));
            }
            // Comparing bytes does not show a creator code, so a method that merely marked the
            // file is caught here.
            EXPECT_EQ(files->CreatorOf(victim.c_str()), 0u);
            kt::ExpectNothingLeftSince(before);
            rbhost::ResetForTest();
        }
}

// A path as long as an FSSpec's name holds is used whole.
TEST_F(FolderItemTest, APathOf255CharactersIsUsedWhole) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10)});
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    // A letter for each method gives each its own file, so flatten cannot pass on what save left.
    // Update is not tried, as it needs a file that is already there.
    const char fills[] = {'s', 'f'};
    const char *const declarations[] = {kSave, kFlatten};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(declarations[i]);
        const std::string path = PathOfLength(255, fills[i]);
        kt::Owned item = kt::MakeFolderItem(path);
        EXPECT_EQ(Run(declarations[i], item.get(), movie.get()), 0);
        kt::FileMovie back(path);
        ASSERT_NE(back.get(), nullptr) << back.error();
        EXPECT_EQ(kt::MovieSummary(back), kt::MovieSummary(quickTimeMovie));
        EXPECT_EQ(files->CreatorOf(path.c_str()), kTVOD);
    }
}

TEST_F(FolderItemTest, SaveAsMovieReplacesTheFileWithOneThatHoldsTheMovie) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(22050, 44100)});
    const std::string path = folder + "saved.mov";
    // Old contents that must vanish: the lone moov atom expected at the end leaves no room for
    // them.
    kt::WriteFileBytes(path, std::string(5000, 'j'));
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    ASSERT_EQ(Run(kSave, item.get(), movie.get()), 0);

    // The calls as they are given: the path's String released once the
    // FSSpec is made, the file created closed, opened, written, closed.
    EXPECT_EQ(rbhost::ServicesCalled(), (std::vector<std::string>{"getMovieMovie", "REALpathFromFolderItem",
                                                                  "StringGetPString", "REALUnlockObject"}));
    const std::vector<QTStandInCall> calls = QuickTimeCalls();
    // An ASSERT, since the five entries are taken by index next.
    ASSERT_EQ(Selectors(), (std::vector<uint32_t>{kQTFSMakeFSSpec, kQTCreateMovieFile, kQTOpenMovieFile,
                                                  kQTAddMovieResource, kQTCloseMovieFile}));
    const QTStandInCall &spec = calls[0], &create = calls[1], &open = calls[2], &add = calls[3], &close = calls[4];
    // Volume and directory are both 0, so the name alone has to carry the whole path.
    EXPECT_EQ(spec.args[0], 0);
    EXPECT_EQ(spec.args[1], 0);
    const intptr_t specAddress = spec.args[3];
    EXPECT_EQ(create.args[0], specAddress);
    EXPECT_EQ(create.args[1], intptr_t(kTVOD));
    EXPECT_EQ(create.args[2], -1);
    // The flags travel as a signed 32-bit value: 0xF0000000 is -268435456, while widening it
    // unsigned to 64 bits would give 4026531840 and not match.
    EXPECT_EQ(create.args[3], intptr_t(int32_t(0xF0000000u)));
    // The places where CreateMovieFile could hand back a file reference and a movie are null,
    // which is why a separate OpenMovieFile follows.
    EXPECT_EQ(create.args[4], 0);
    EXPECT_EQ(create.args[5], 0);
    EXPECT_EQ(open.args[0], specAddress);
    EXPECT_EQ(open.args[2], 3);
    EXPECT_EQ(add.args[0], kt::Arg(quickTimeMovie.get()));
    EXPECT_NE(add.args[1], 0);
    // The resource takes the file's name, passed as a pointer into the same FSSpec, so the
    // expected address is the record's start plus the field's offset.
    EXPECT_EQ(add.args[3], specAddress + intptr_t(offsetof(QTFSSpec, name)));
    EXPECT_EQ(close.args[0], add.args[1]);

    // Only the movie's description is in the file; the media data is not copied, unlike in a
    // flattened one.
    EXPECT_EQ(kt::TopLevelAtoms(kt::FileBytes(path)), std::vector<std::string>{"moov"});
    EXPECT_EQ(files->CreatorOf(path.c_str()), kTVOD);
    kt::FileMovie back(path);
    ASSERT_NE(back.get(), nullptr) << back.error();
    EXPECT_EQ(kt::MovieSummary(back), kt::MovieSummary(quickTimeMovie));
}

TEST_F(FolderItemTest, FlattenMovieDataReplacesTheFileWithOneThatHoldsItAll) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(22050, 44100)});
    const std::string path = folder + "flattened.mov";
    kt::WriteFileBytes(path, std::string(5000, 'j'));
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    ASSERT_EQ(Run(kFlatten, item.get(), movie.get()), 0);

    // The movie FlattenMovieData gave is disposed of after the error is read.
    const std::vector<QTStandInCall> calls = QuickTimeCalls();
    // Flatten is given the FSSpec itself, so no file is opened or closed here. The error comes
    // from GetMoviesError, as the call's own result is a movie.
    ASSERT_EQ(Selectors(),
              (std::vector<uint32_t>{kQTFSMakeFSSpec, kQTFlattenMovieData, kQTGetMoviesError, kQTDisposeMovie}));
    const QTStandInCall &flatten = calls[1];
    EXPECT_EQ(flatten.args[0], kt::Arg(quickTimeMovie.get()));
    EXPECT_EQ(flatten.args[1], 1);
    EXPECT_EQ(flatten.args[2], calls[0].args[3]);
    EXPECT_EQ(flatten.args[3], intptr_t(kTVOD));
    EXPECT_EQ(flatten.args[4], -1);
    // Sign-extended like the flags of a save: 0x80000000 arrives as -2147483648.
    EXPECT_EQ(flatten.args[5], intptr_t(int32_t(0x80000000u)));
    // What is disposed of must be the new movie; the caller's own has to survive the call.
    EXPECT_NE(calls[3].args[0], kt::Arg(quickTimeMovie.get()));
    EXPECT_EQ(rbhost::ServicesCalled(), (std::vector<std::string>{"getMovieMovie", "REALpathFromFolderItem",
                                                                  "StringGetPString", "REALUnlockObject"}));

    // The mdat atom holds the media copied into the file, which makes it independent of the
    // movie's sources.
    EXPECT_EQ(kt::TopLevelAtoms(kt::FileBytes(path)), (std::vector<std::string>{"mdat", "moov"}));
    EXPECT_EQ(files->CreatorOf(path.c_str()), kTVOD);
    kt::FileMovie back(path);
    ASSERT_NE(back.get(), nullptr) << back.error();
    EXPECT_EQ(kt::MovieSummary(back), kt::MovieSummary(quickTimeMovie));
}

TEST_F(FolderItemTest, UpdateMovieResourceOnAMissingFileCreatesNothing) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10)});
    const std::string path = folder + "missing.mov";
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    EXPECT_EQ(Run(kUpdate, item.get(), movie.get()), kQTFnfErr);
    EXPECT_FALSE(kt::FileExists(path));
    // No CloseMovieFile, because the open failed and left nothing to close.
    EXPECT_EQ(Selectors(), (std::vector<uint32_t>{kQTFSMakeFSSpec, kQTOpenMovieFile}));
}

TEST_F(FolderItemTest, ASavedMovieChangedAndUpdatedOpensWithTheChange) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 300)});
    const std::string path = folder + "movie.mov";
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    ASSERT_EQ(Run(kSave, item.get(), movie.get()), 0);
    const std::string saved = kt::MovieSummary(quickTimeMovie);

    // A longer movie, a track turned off and moved behind.
    Call(kQTSetTrackOffset, {kt::Arg(quickTimeMovie.track(2)), 900});
    Call(kQTSetTrackEnabled, {kt::Arg(quickTimeMovie.track(1)), 0});
    Call(kQTSetTrackLayer, {kt::Arg(quickTimeMovie.track(1)), 3});
    const std::string changed = kt::MovieSummary(quickTimeMovie);
    // Without a difference here, the last comparison would pass even if the update wrote nothing.
    ASSERT_NE(changed, saved);
    {
        // The edits so far are in memory only, so the file must still give the old movie. The
        // block ends this reader before the update opens the file.
        kt::FileMovie before(path);
        EXPECT_EQ(kt::MovieSummary(before), saved);
    }
    qt->ClearLog();
    EXPECT_EQ(Run(kUpdate, item.get(), movie.get()), 0);
    EXPECT_EQ(Selectors(), (std::vector<uint32_t>{kQTFSMakeFSSpec, kQTOpenMovieFile, kQTUpdateMovieResource,
                                                  kQTCloseMovieFile}));
    const std::vector<QTStandInCall> calls = QuickTimeCalls();
    EXPECT_EQ(calls[2].args[2], -1);
    EXPECT_EQ(calls[2].args[3], 0);
    kt::FileMovie after(path);
    ASSERT_NE(after.get(), nullptr) << after.error();
    EXPECT_EQ(kt::MovieSummary(after), changed);
    // The sound is 300 units long and now starts at 900, so it ends at 1200, past the video's 10 x
    // 60 = 600.
    EXPECT_EQ(Call(kQTGetMovieDuration, {kt::Arg(after.get())}), 1200);
}

// Each method stops at the first call that fails, returns its code, and
// closes what it opened.
TEST_F(FolderItemTest, AFailingStepIsReturnedAndEveryOpenedFileClosed) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10)});
    const std::string path = folder + "movie.mov";
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    struct Row {
        const char *declaration;
        uint32_t failing;
        bool doesItsWork;  // the call works but reports the error
        // The full sequence expected, with the failing call in it. A close belongs there only if
        // the open had succeeded, and a dispose only if flatten gave a movie.
        std::vector<uint32_t> calls;
    } rows[] = {
        {kSave, kQTCreateMovieFile, false, {kQTFSMakeFSSpec, kQTCreateMovieFile}},
        {kSave, kQTOpenMovieFile, false, {kQTFSMakeFSSpec, kQTCreateMovieFile, kQTOpenMovieFile}},
        {kSave, kQTAddMovieResource, false,
         {kQTFSMakeFSSpec, kQTCreateMovieFile, kQTOpenMovieFile, kQTAddMovieResource, kQTCloseMovieFile}},
        {kUpdate, kQTOpenMovieFile, false, {kQTFSMakeFSSpec, kQTOpenMovieFile}},
        {kUpdate, kQTUpdateMovieResource, false,
         {kQTFSMakeFSSpec, kQTOpenMovieFile, kQTUpdateMovieResource, kQTCloseMovieFile}},
        {kFlatten, kQTFlattenMovieData, false, {kQTFSMakeFSSpec, kQTFlattenMovieData, kQTGetMoviesError}},
        {kFlatten, kQTFlattenMovieData, true,
         {kQTFSMakeFSSpec, kQTFlattenMovieData, kQTGetMoviesError, kQTDisposeMovie}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.declaration) + ", failing " + std::to_string(row.failing) +
                     (row.doesItsWork ? " after its work" : ""));
        // Update needs the file there.
        ASSERT_EQ(Run(kSave, item.get(), movie.get()), 0);
        qt->ClearLog();
        const int32_t error = kQTIoErr;
        // A reported error leaves flatten's movie behind and it must be disposed of; a failed call
        // gives none. The last two rows differ in just this.
        if (row.doesItsWork)
            qt->ReportError(row.failing, 1, error);
        else
            qt->FailCall(row.failing, 1, error);
        EXPECT_EQ(Run(row.declaration, item.get(), movie.get()), error);
        EXPECT_EQ(Selectors(), row.calls);
        EXPECT_EQ(files->OpenFileCount(), 0);
        // The one movie alive is the test's own; a second would be a flattened movie never
        // disposed of.
        EXPECT_EQ(qt->LiveCount(kQTStandInMovies), 1);
    }
}

// Sweeps the host's String and path, and QuickTime's file calls.
TEST_F(FolderItemTest, AllocationFailuresGiveAnErrorAndLeaveNothingBehind) {
    kt::TestMovie quickTimeMovie(600, kBox, {kt::VideoTrack(600, 10, 60, 10)});
    const std::string path = folder + "movie.mov";
    kt::Owned item = kt::MakeFolderItem(path);
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    // Puts the file in place, as the sweep of update would otherwise stop at the open.
    ASSERT_EQ(Run(kSave, item.get(), movie.get()), 0);
    std::vector<kt::FailurePoint> points = kt::FailurePoints();
    // A point pairs a count of the calls made with a way to fail the nth one. The lambdas copy the
    // selector, because the loop variable is gone by the time the sweep runs them.
    for (uint32_t selector : {kQTCreateMovieFile, kQTOpenMovieFile, kQTAddMovieResource, kQTUpdateMovieResource,
                              kQTFlattenMovieData})
        points.push_back({"QuickTime " + std::to_string(selector), [this, selector] { return qt->CallsOf(selector); },
                          [this, selector](int n) { qt->FailCall(selector, n, QT_MEM_FULL_ERR); }});
    for (const char *declaration : kAll) {
        SCOPED_TRACE(declaration);
        int32_t result = 0;
        int struck = kt::SweepAllocationFailures(
            [&] { result = Run(declaration, item.get(), movie.get()); },
            [&](const kt::FailurePoint &point, int) {
                // A failed path lookup looks to the method like an item without a path, hence
                // paramErr; at the other points the memory error must come through unchanged.
                EXPECT_EQ(result, point.name == "REALpathFromFolderItem" ? kQTParamErr : QT_MEM_FULL_ERR) << point.name;
                EXPECT_EQ(files->OpenFileCount(), 0);
            },
            points);
        // Keeps the case from passing on a sweep in which hardly any failure was met.
        EXPECT_GE(struck, 2);
    }
}

}  // namespace
