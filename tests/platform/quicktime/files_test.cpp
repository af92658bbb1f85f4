// The stand-in QuickTime's file calls through its dispatcher: FSSpecs,
// movie files created by their flags, opened, written and
// closed, flattening, and movies read back from the files as they were.
#include <cstdio>
#include <cstring>

#include "tests/support/movie_files.h"

namespace {

// The creator code that Create and Flatten give to new files. Tests read it back through
// CreatorOf, which answers 0 for a file that no successful call created.
const OSType kCreator = QT_FOUR_CC('T', 'V', 'O', 'D');
// The fields run top, left, bottom, right, so a bottom of 3 and a right of 4 make a box 4 wide and
// 3 high.
const QTRect kBox = {0, 0, 3, 4};  // 4 x 3

// Arguments and result are all pointer-sized; the helpers below narrow the result to int16_t when
// it is an error code, so that negative codes compare equal.
intptr_t Call(uint32_t selector, std::initializer_list<intptr_t> args = {}) { return kt::Dispatch(selector, args); }
// Reading the error is itself a call through the dispatcher and replaces the error it read. Ask
// once, directly after the call under test.
int16_t MoviesError() { return static_cast<int16_t>(Call(kQTGetMoviesError)); }
template <typename T>
intptr_t A(T *p) {
    return kt::Arg(p);
}

// Ten frames of 60 units at 600 (one second), tagged 10 to 19.
QTStandInTrackSpec TenFrames() { return kt::VideoTrack(600, 10, 60, 10); }

class QuickTimeFilesTest : public kt::HostTest {
protected:
    // Both control tables are reset before the base class sets up, so no open file, creator or
    // planned failure is carried over from an earlier test. The folder carries the running test's
    // name, which keeps the tests' files apart.
    void SetUp() override {
        qt = &kt::QuickTime();
        qt->Reset();
        files = &kt::QuickTimeFiles();
        files->Reset();
        kt::HostTest::SetUp();
        folder = kt::ScratchFolder(std::string("files-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A call noted as a misuse fails the test even when its result was as expected.
    void TearDown() override {
        EXPECT_EQ(kt::QuickTimeMisuses(), "");
        kt::HostTest::TearDown();
    }

    // The FSSpec of a path, whatever FSMakeFSSpec says of the file.
    QTFSSpec Spec(const std::string &path) {
        std::vector<uint8_t> name = kt::PascalPath(path);
        QTFSSpec spec = {};
        // The result is dropped on purpose: a missing file gives kQTFnfErr but still fills in the
        // spec, which Create then needs.
        Call(kQTFSMakeFSSpec, {0, 0, A(name.data()), A(&spec)});
        return spec;
    }
    // Null ref and movie reach the call as 0. That is accepted when the flags ask for neither an
    // open file nor a movie; otherwise the call fails with kQTParamErr.
    int16_t Create(const QTFSSpec &spec, int32_t flags, int16_t *ref = nullptr, QTMovie *movie = nullptr,
                   OSType creator = kCreator) {
        return static_cast<int16_t>(Call(kQTCreateMovieFile, {A(&spec), intptr_t(creator), -1, flags, A(ref), A(movie)}));
    }
    int16_t Open(const QTFSSpec &spec, int16_t &ref, int8_t permission = kQTRdWrPerm) {
        return static_cast<int16_t>(Call(kQTOpenMovieFile, {A(&spec), A(&ref), permission}));
    }
    // The resource id goes by address here but by value in Update. The address is that of this
    // function's own copy, so a value written back is lost to the caller.
    int16_t Add(QTMovie movie, int16_t ref, int16_t resId = QT_MOVIE_IN_DATA_FORK_RES_ID) {
        return static_cast<int16_t>(Call(kQTAddMovieResource, {A(movie), ref, A(&resId), 0}));
    }
    int16_t Update(QTMovie movie, int16_t ref, int16_t resId = QT_MOVIE_IN_DATA_FORK_RES_ID) {
        return static_cast<int16_t>(Call(kQTUpdateMovieResource, {A(movie), ref, resId, 0}));
    }
    // A reference can be closed once; a second close gives kQTRfNumErr.
    int16_t Close(int16_t ref) { return static_cast<int16_t>(Call(kQTCloseMovieFile, {ref})); }

    // A movie in a new file's data fork, as a movie file is saved.
    void Save(QTMovie movie, const std::string &path) {
        QTFSSpec spec = Spec(path);
        // Creating and opening are separate steps: these flags leave an empty file with no
        // reference and no movie to clean up. A failed ASSERT leaves this helper but not the
        // calling test, which then fails when it reads the file.
        ASSERT_EQ(Create(spec, QT_CREATE_DELETE_CUR_FILE | QT_CREATE_DONT_CREATE_MOVIE | QT_CREATE_DONT_OPEN_FILE), 0);
        int16_t ref = 0;
        // The default permission is read and write; with read-only permission Add would be
        // refused.
        ASSERT_EQ(Open(spec, ref), 0);
        EXPECT_EQ(Add(movie, ref), 0);
        EXPECT_EQ(Close(ref), 0);
    }
    // A new self-contained file; the flattened movie is disposed of.
    intptr_t Flatten(QTMovie movie, const std::string &path, int32_t flattenFlags = QT_FLATTEN_ADD_MOVIE_TO_DATA_FORK,
                     int32_t createFlags = QT_CREATE_DELETE_CUR_FILE) {
        QTFSSpec spec = Spec(path);
        // On success the call returns a new movie that the caller owns, besides writing the file.
        intptr_t flattened = Call(kQTFlattenMovieData, {A(movie), flattenFlags, A(&spec), intptr_t(kCreator), -1, createFlags});
        // This must come before the disposal, which is a call too and would replace the error.
        intptr_t error = MoviesError();
        if (flattened) Call(kQTDisposeMovie, {flattened});
        // The result is 1 for success, otherwise the error code. A call that gave neither a movie
        // nor an error returns 0 and so still fails a comparison with 1.
        return flattened ? 1 : error;
    }

    const QTStandInControl *qt = nullptr;
    const QTStandInFiles *files = nullptr;
    // File names are appended to this directly, without a separator in between.
    std::string folder;
};

TEST_F(QuickTimeFilesTest, AnFSSpecHoldsTheFullPathWhetherOrNotTheFileExists) {
    const std::string missing = folder + "missing.mov", there = folder + "there.mov";
    kt::WriteFileBytes(there, "x");
    for (const std::string &path : {missing, there}) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> name = kt::PascalPath(path);
        QTFSSpec spec;
        // The fill makes untouched bytes visible: a field the call skips would read 0xAA, not a
        // plausible 0.
        std::memset(&spec, 0xAA, sizeof spec);
        const intptr_t expected = path == there ? 0 : kQTFnfErr;
        // The error tells whether the file exists; the spec is filled in either way, as the checks
        // below require for both paths.
        EXPECT_EQ(Call(kQTFSMakeFSSpec, {0, 0, A(name.data()), A(&spec)}), expected);
        EXPECT_EQ(MoviesError(), expected);
        // Volume and directory stay 0 because the name field holds the full path.
        EXPECT_EQ(spec.vRefNum, 0);
        EXPECT_EQ(spec.parID, 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(spec.name), name.size()),
                  std::string(name.begin(), name.end()));
        EXPECT_EQ(spec.name[name.size()], 0xAA) << "written past the name";
    }
    // Making a spec for a missing file must not create it.
    EXPECT_FALSE(kt::FileExists(missing));

    std::vector<uint8_t> name = kt::PascalPath(there);
    QTFSSpec spec = {};
    struct Row {
        // Each row spoils one argument. A missing name or spec gives kQTParamErr; a volume or
        // directory other than 0 gives kQTNsvErr, since full paths are the form taken here.
        intptr_t volume, directory, name, spec, error;
    } rows[] = {
        {0, 0, 0, A(&spec), kQTParamErr},
        {0, 0, A(name.data()), 0, kQTParamErr},
        {1, 0, A(name.data()), A(&spec), kQTNsvErr},
        {0, 7, A(name.data()), A(&spec), kQTNsvErr},
    };
    for (const Row &row : rows) {
        // The pointer difference is the row's index, which names the failing row.
        SCOPED_TRACE(&row - rows);
        EXPECT_EQ(Call(kQTFSMakeFSSpec, {row.volume, row.directory, row.name, row.spec}), row.error);
        EXPECT_EQ(MoviesError(), row.error);
    }
    // A NUL would end the path early and name another file.
    std::vector<uint8_t> nul = kt::PascalPath(there + std::string(1, '\0') + "x");
    // Read as a C string, this path would stop at the NUL and equal the existing file's. The
    // delete flag in the next call would then replace that file, so the old content is checked at
    // the end.
    EXPECT_EQ(Call(kQTFSMakeFSSpec, {0, 0, A(nul.data()), A(&spec)}), kQTBdNamErr);
    EXPECT_EQ(Create(spec, QT_CREATE_DELETE_CUR_FILE | QT_CREATE_DONT_CREATE_MOVIE | QT_CREATE_DONT_OPEN_FILE),
              kQTBdNamErr);
    EXPECT_EQ(kt::FileBytes(there), "x");
}

TEST_F(QuickTimeFilesTest, CreateMovieFileHonoursItsFlags) {
    const int32_t kDelete = QT_CREATE_DELETE_CUR_FILE, kNoMovie = QT_CREATE_DONT_CREATE_MOVIE,
                  kNoOpen = QT_CREATE_DONT_OPEN_FILE, kNoRes = QT_CREATE_DONT_CREATE_RES_FILE;
    struct Row {
        const char *what;
        int32_t flags;
        // These are the inputs: whether a file is there beforehand, and whether the call gets
        // addresses for the reference and the movie.
        bool existing, giveRef, giveMovie;
        intptr_t error;
        // These are the expected effects. A file counts as replaced when it is empty and has the
        // row's creator afterwards, which includes a file that was not there before.
        bool replaced, refGiven, movieGiven;
    } rows[] = {
        {"all four, over a file", kDelete | kNoMovie | kNoOpen | kNoRes, true, false, false, 0, true, false, false},
        {"keep the file there", kNoMovie | kNoOpen, true, false, false, kQTDupFNErr, false, false, false},
        {"a new file", kNoMovie | kNoOpen, false, false, false, 0, true, false, false},
        {"open and a movie", kDelete, true, true, true, 0, true, true, true},
        {"a movie, not opened", kDelete | kNoOpen, true, false, true, 0, true, false, true},
        {"opened, no movie", kDelete | kNoMovie | kNoRes, true, true, false, 0, true, true, false},
        {"opened without a place for the reference", kDelete | kNoMovie, true, false, false, kQTParamErr, false,
         false, false},
        {"a movie without a place for it", kDelete | kNoOpen, true, false, false, kQTParamErr, false, false, false},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The counter moves on here, so the creator below uses the raised value: the first row has
        // created0.mov and a creator ending in '1'. Eight rows end at '8'; a tenth row would no
        // longer get a digit.
        const std::string path = folder + "created" + std::to_string(n++) + ".mov";
        if (row.existing) kt::WriteFileBytes(path, "old bytes");
        const OSType creator = QT_FOUR_CC('k', 'p', 'r', char('0' + n));
        int16_t ref = -1;
        QTMovie movie = reinterpret_cast<QTMovie>(&ref);  // a sentinel that must be replaced
        QTFSSpec spec = Spec(path);
        EXPECT_EQ(Create(spec, row.flags, row.giveRef ? &ref : nullptr, row.giveMovie ? &movie : nullptr, creator),
                  row.error);
        EXPECT_EQ(MoviesError(), row.error);
        // Both kQTParamErr rows ask for deletion yet keep the old bytes, so the arguments must be
        // checked before the file is touched. A created file is empty even when a movie was asked
        // for, because the movie is not written yet.
        EXPECT_EQ(kt::FileBytes(path), row.existing && !row.replaced ? "old bytes" : "");
        EXPECT_EQ(kt::FileExists(path), row.existing || row.replaced);
        EXPECT_EQ(files->CreatorOf(path.c_str()), row.replaced ? creator : 0u);
        // One reference at most is open here, because each row closes its own below.
        EXPECT_EQ(files->OpenFileCount(), row.refGiven ? 1 : 0);
        if (row.giveRef) {
            // A valid reference is positive, so 0 and the initial -1 both count as none.
            EXPECT_EQ(ref > 0, row.refGiven) << ref;
        }
        if (row.refGiven) {
            EXPECT_EQ(Close(ref), 0);
        }
        if (row.giveMovie) {
            EXPECT_EQ(movie != nullptr, row.movieGiven);
            EXPECT_EQ(qt->LiveCount(kQTStandInMovies), row.movieGiven ? 1 : 0);
            // Without the disposal, the next row that counts live movies would find one too many.
            if (row.movieGiven) Call(kQTDisposeMovie, {A(movie)});
        }
    }
}

TEST_F(QuickTimeFilesTest, OpenMovieFileNeverCreatesAndReferencesCloseOnce) {
    const std::string missing = folder + "missing.mov", there = folder + "there.mov";
    // A value other than 0 shows that the failed open really writes 0 to the reference.
    int16_t ref = 7;
    EXPECT_EQ(Open(Spec(missing), ref), kQTFnfErr);
    EXPECT_EQ(ref, 0);
    EXPECT_FALSE(kt::FileExists(missing));

    kt::WriteFileBytes(there, "");
    // The file is empty and can still be opened: opening does not look for a movie in it.
    const QTFSSpec spec = Spec(there);
    // Both values lie outside the permissions the call accepts.
    for (int8_t permission : {int8_t(-1), int8_t(5)}) EXPECT_EQ(Open(spec, ref, permission), kQTParamErr);
    EXPECT_EQ(Call(kQTOpenMovieFile, {A(&spec), 0, kQTRdWrPerm}), kQTParamErr);
    EXPECT_EQ(Call(kQTOpenMovieFile, {0, A(&ref), kQTRdWrPerm}), kQTParamErr);

    // Read-only: the movie cannot be written through it.
    kt::TestMovie movie(600, kBox, {TenFrames()});
    // The same movie is used for each refusal below, so the reference is what decides the error.
    ASSERT_EQ(Open(spec, ref, kQTRdPerm), 0);
    EXPECT_EQ(Add(movie, ref), kQTWrPermErr);
    // The file holds no movie, for which a writable reference would get kQTResNotFound. The
    // permission is therefore checked first.
    EXPECT_EQ(Update(movie, ref), kQTWrPermErr);
    EXPECT_EQ(kt::FileBytes(there), "");
    int16_t second = 0;
    // The file is still open through the first reference; each open gives a reference of its own,
    // and closing one leaves the other valid.
    ASSERT_EQ(Open(spec, second, kQTCurPerm), 0);
    EXPECT_NE(second, ref);
    EXPECT_EQ(files->OpenFileCount(), 2);
    EXPECT_EQ(Close(ref), 0);
    EXPECT_EQ(Close(ref), kQTRfNumErr);
    EXPECT_EQ(MoviesError(), kQTRfNumErr);
    EXPECT_EQ(Close(second), 0);
    // No open file has these numbers: 0 is what a failed open writes, -1 is negative, and 99 was
    // never handed out.
    for (int16_t unknown : {int16_t(0), int16_t(-1), int16_t(99)}) {
        EXPECT_EQ(Close(unknown), kQTRfNumErr);
        EXPECT_EQ(Add(movie, unknown), kQTRfNumErr);
        EXPECT_EQ(Update(movie, unknown), kQTRfNumErr);
    }
}

TEST_F(QuickTimeFilesTest, MoviesGoIntoTheDataForkOnly) {
    const std::string path = folder + "movie.mov";
    kt::TestMovie movie(600, kBox, {TenFrames()});
    kt::WriteFileBytes(path, "");
    int16_t ref = 0;
    ASSERT_EQ(Open(Spec(path), ref), 0);
    // Nothing to update yet, and no resource fork for other ids.
    EXPECT_EQ(Update(movie, ref), kQTResNotFound);
    // Any id but the data fork's would need a resource fork. Add then reports that the fork is
    // missing, while Update, further down, reports that the resource is.
    EXPECT_EQ(Add(movie, ref, 128), kQTResFNotFound);
    EXPECT_EQ(Add(movie, ref, 0), kQTResFNotFound);
    // The helper always passes an address for the id, so the null one needs a direct call.
    EXPECT_EQ(Call(kQTAddMovieResource, {A(movie.get()), ref, 0, 0}), kQTParamErr);
    EXPECT_EQ(Add(nullptr, ref), kQTParamErr);
    // None of the refused calls may have written even part of an atom.
    EXPECT_EQ(kt::FileBytes(path), "");

    EXPECT_EQ(Add(movie, ref), 0);
    EXPECT_EQ(kt::TopLevelAtoms(kt::FileBytes(path)), std::vector<std::string>{"moov"});
    EXPECT_EQ(Update(movie, ref, 128), kQTResNotFound);
    EXPECT_EQ(Update(movie, ref), 0);
    EXPECT_EQ(MoviesError(), 0);
    // The old movie becomes free space; the new one follows.
    EXPECT_EQ(kt::TopLevelAtoms(kt::FileBytes(path)), (std::vector<std::string>{"free", "moov"}));
    EXPECT_EQ(Close(ref), 0);
}

// A movie with something in every field that a file keeps.
void Furnish(const QTStandInControl &qt, QTMovie movie) {
    // The track numbers rely on the order in which the test lists its tracks: video, sound, then
    // the text track.
    QTTrack video = reinterpret_cast<QTTrack>(Call(kQTGetMovieIndTrack, {A(movie), 1}));
    QTTrack sound = reinterpret_cast<QTTrack>(Call(kQTGetMovieIndTrack, {A(movie), 2}));
    QTTrack other = reinterpret_cast<QTTrack>(Call(kQTGetMovieIndTrack, {A(movie), 3}));
    // Rates are 16.16 fixed point, so 0x18000 is 1.5. The settings here avoid defaults where they
    // can, because a field lost in the file would otherwise read back right by chance.
    Call(kQTSetMoviePreferredRate, {A(movie), 0x18000});
    Call(kQTSetMoviePreferredVolume, {A(movie), 200});
    Call(kQTSetMoviePosterTime, {A(movie), 450});
    Call(kQTSetMovieSelection, {A(movie), 120, 300});
    // The sound track makes the movie 900 units long, so 700 is not pinned to the end.
    Call(kQTSetMovieTimeValue, {A(movie), 700});
    // The dates have their top bit set, so a reader that treats them as signed gives a different
    // value.
    qt.Set(movie, kQTFieldCreationTime, 0xC0000001u);
    qt.Set(movie, kQTFieldModificationTime, 0xC0000002u);
    // The frames now run from 240 to 840, which leaves empty time before them and, as the sound
    // lasts until 900, after them.
    Call(kQTSetTrackOffset, {A(video), 240});
    Call(kQTSetTrackLayer, {A(video), -2});
    Call(kQTSetTrackVolume, {A(sound), 180});
    Call(kQTSetTrackEnabled, {A(sound), 0});
    Call(kQTSetTrackUsage, {A(video), 2 | 4});
    qt.Set(video, kQTFieldCreationTime, 0xB0000001u);
    qt.Set(video, kQTFieldModificationTime, 0xB0000002u);
    const void *media = reinterpret_cast<const void *>(Call(kQTGetTrackMedia, {A(sound)}));
    qt.Set(const_cast<void *>(media), kQTFieldCreationTime, 0xA0000001u);
    const void *handler = reinterpret_cast<const void *>(Call(kQTGetMediaHandler, {A(media)}));
    qt.Set(const_cast<void *>(handler), kQTFieldBalance, -64);
    Call(kQTSetTrackOffset, {A(other), 60});
}

TEST_F(QuickTimeFilesTest, SavedAndFlattenedMoviesReadBackAsTheyWere) {
    QTStandInTrackSpec other = {};
    other.mediaType = QT_FOUR_CC('t', 'e', 'x', 't');
    other.mediaScale = 600;
    other.mediaDuration = 300;
    // The box is again 4 x 3 but away from the origin, so its position must survive too. The sound
    // lasts 33075 / 22050 = 1.5 seconds, or 900 movie units.
    kt::TestMovie movie(600, QTRect{10, 20, 13, 24}, {TenFrames(), kt::SoundTrack(22050, 33075), other});
    Furnish(*qt, movie);
    const std::string expected = kt::MovieSummary(movie);
    // This guards against two summaries that agree because both lack frames. The tags fit samples
    // 90 units apart: 270 is 30 into the first frame (10), 360 is 120 in (12), and 0, 90, 180 and
    // 900 fall outside the track (-1).
    ASSERT_NE(expected.find("frames -1 -1 -1 10 12 13 15 16 18 19 -1"), std::string::npos) << expected;

    Save(movie, folder + "saved.mov");
    ASSERT_EQ(Flatten(movie, folder + "flattened.mov"), 1);
    for (const char *name : {"saved.mov", "flattened.mov"}) {
        SCOPED_TRACE(name);
        kt::FileMovie back(folder + name);
        ASSERT_EQ(back.error(), 0);
        ASSERT_NE(back.get(), nullptr);
        EXPECT_EQ(kt::MovieSummary(back), expected);
    }
    // The media data comes before the movie that refers to it.
    EXPECT_EQ(kt::TopLevelAtoms(kt::FileBytes(folder + "flattened.mov")), (std::vector<std::string>{"mdat", "moov"}));
    EXPECT_EQ(files->CreatorOf((folder + "flattened.mov").c_str()), kCreator);
}

// Runs of two movies' frames with empty time between them, made by the
// controller's cut and paste.
TEST_F(QuickTimeFilesTest, EditedMoviesReadBackWithEveryRunInPlace) {
    kt::TestMovie movie(600, kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)});
    // Four frames of 100 at 1200 units a second last 200 movie units in all, 50 each. There is no
    // sound track, so sound and video do not get the same runs.
    kt::TestMovie insert(1200, kBox, {kt::VideoTrack(1200, 4, 100, 200)});
    kt::TestController controller(movie);
    // Without editing enabled the cut would return no movie.
    kt::DispatchComponent(controller, kQTMCEnableEditing, {1});
    // The selection runs from 150 to 350, starting inside frame 12 and ending inside frame 15, so
    // the cut leaves parts of frames behind.
    Call(kQTSetMovieSelection, {A(movie.get()), 150, 200});
    intptr_t cut = kt::DispatchComponent(controller, kQTMCCut);
    ASSERT_NE(cut, 0);
    Call(kQTDisposeMovie, {cut});
    // An empty selection at 90 makes the paste an insertion, in the middle of frame 11. The movie
    // goes from 400 back to 600 units.
    Call(kQTSetMovieSelection, {A(movie.get()), 90, 0});
    EXPECT_EQ(kt::DispatchComponent(controller, kQTMCPaste, {A(insert.get())}), 0);
    const std::string expected = kt::MovieSummary(movie);

    Save(movie, folder + "saved.mov");
    ASSERT_EQ(Flatten(movie, folder + "flattened.mov"), 1);
    for (const char *name : {"saved.mov", "flattened.mov"}) {
        SCOPED_TRACE(name);
        kt::FileMovie back(folder + name);
        ASSERT_NE(back.get(), nullptr) << back.error();
        EXPECT_EQ(kt::MovieSummary(back), expected);
        // Steps of 15 hit each pasted 50-unit frame at least three times, and the range goes past
        // the end at 600 to compare the times after it as well.
        for (TimeValue t = 0; t < 1000; t += 15) {
            QTPicHandle a = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(movie.get()), t}));
            QTPicHandle b = reinterpret_cast<QTPicHandle>(Call(kQTGetMoviePict, {A(back.get()), t}));
            EXPECT_EQ(qt->Get(a, kQTFieldPictureTag), qt->Get(b, kQTFieldPictureTag)) << "at " << t;
            Call(kQTKillPicture, {A(a)});
            Call(kQTKillPicture, {A(b)});
        }
    }
}

TEST_F(QuickTimeFilesTest, FlattenedFilesCarryTheFramesThemselves) {
    kt::TestMovie movie(600, kBox, {kt::VideoTrack(600, 3, 200, 40), kt::SoundTrack(100, 50)});
    const std::string path = folder + "flat.mov";
    QTFSSpec spec = Spec(path);
    // The helper disposes of the flattened movie, so this test makes the call itself to look at
    // that movie first.
    intptr_t flattened = Call(kQTFlattenMovieData, {A(movie.get()), QT_FLATTEN_ADD_MOVIE_TO_DATA_FORK, A(&spec),
                                                    intptr_t(kCreator), -1, QT_CREATE_DELETE_CUR_FILE});
    ASSERT_NE(flattened, 0);
    EXPECT_EQ(MoviesError(), 0);
    EXPECT_NE(flattened, A(movie.get()));
    EXPECT_EQ(kt::MovieSummary(reinterpret_cast<QTMovie>(flattened)), kt::MovieSummary(movie));
    Call(kQTDisposeMovie, {flattened});

    // Three frames of 4 x 3 pixels: red the tag, green x, blue y; then 50
    // sound samples of two bytes, silent.
    const std::string bytes = kt::FileBytes(path);
    // That is an 8-byte atom header, three frames of 4 x 3 x 3 = 36 bytes and 50 x 2 = 100 bytes
    // of sound, 216 in all. It is an ASSERT because the substr calls below need these bytes.
    ASSERT_GE(bytes.size(), 8u + 3 * 36 + 100);
    EXPECT_EQ(bytes.substr(4, 4), "mdat");
    std::string frames;
    for (int tag : {40, 41, 42})
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) frames += kt::Bytes({tag, x, y});
    // The frames start right after the header, top row first. Hex keeps a failure readable, as
    // most of these bytes do not print.
    EXPECT_EQ(kt::Hex(bytes.substr(8, frames.size())), kt::Hex(frames));
    EXPECT_EQ(bytes.substr(8 + frames.size(), 100), std::string(100, '\0'));
}

TEST_F(QuickTimeFilesTest, FlatteningFailsWithoutTouchingWhatItMustNot) {
    kt::TestMovie movie(600, kBox, {TenFrames()});
    const std::string path = folder + "there.mov";
    kt::WriteFileBytes(path, "old bytes");
    // No resource forks; a file kept unless it is to be deleted.
    EXPECT_EQ(Flatten(movie, path, 0), kQTResFNotFound);
    EXPECT_EQ(Flatten(movie, path, QT_FLATTEN_ADD_MOVIE_TO_DATA_FORK, 0), kQTDupFNErr);
    EXPECT_EQ(Flatten(nullptr, path), kQTParamErr);
    // The helper always passes a spec, so the null one needs a direct call.
    EXPECT_EQ(Call(kQTFlattenMovieData, {A(movie.get()), 1, 0, intptr_t(kCreator), -1, QT_CREATE_DELETE_CUR_FILE}), 0);
    EXPECT_EQ(MoviesError(), kQTParamErr);
    // This stands for all the refusals above, which share one path.
    EXPECT_EQ(kt::FileBytes(path), "old bytes");
    EXPECT_EQ(files->CreatorOf(path.c_str()), 0u);

    // Frames of 4000 x 4000 pixels would pass 2 GB: refused before writing.
    kt::TestMovie huge(600, QTRect{0, 0, 4000, 4000}, {kt::VideoTrack(600, 60, 10, 0)});
    // One frame takes 4000 x 4000 x 3 = 48,000,000 bytes, and 60 of them 2,880,000,000, past the
    // 2,147,483,647 of a signed 32-bit size.
    EXPECT_EQ(Flatten(huge, folder + "huge.mov"), kQTDskFulErr);
    // A small file may be left behind, but no frame may have been written to it.
    EXPECT_LT(kt::FileBytes(folder + "huge.mov").size(), 1024u);
}

TEST_F(QuickTimeFilesTest, FilesWithoutAReadableMovieGiveAnErrorAndNoMovie) {
    struct Row {
        const char *what;
        // An atom begins with its size, four bytes with the highest first and the header counted
        // in, then its type. So 12 covers the header and "abcd", 8 is a header alone, and {0, 0,
        // 1, 0} claims 256 bytes in a file of 13.
        std::string bytes;
        OSErr error;
    } rows[] = {
        {"an empty file", "", kQTNoMovieFound},
        {"text", "not a movie at all", kQTNoMovieFound},
        {"only media data", kt::Bytes({0, 0, 0, 12}) + "mdat" + "abcd", kQTNoMovieFound},
        {"an empty movie atom", kt::Bytes({0, 0, 0, 8}) + "moov", kQTBadPublicMovieAtom},
        {"a movie atom past the end", kt::Bytes({0, 0, 1, 0}) + "moov" + "short", kQTNoMovieFound},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        kt::WriteFileBytes(folder + "bad.mov", row.bytes);
        // The movie goes out of scope at the end of each turn, before the next row writes over its
        // file.
        kt::FileMovie back(folder + "bad.mov");
        EXPECT_EQ(back.get(), nullptr);
        EXPECT_EQ(back.error(), row.error);
    }
    kt::FileMovie missing(folder + "missing.mov");
    EXPECT_EQ(missing.error(), kQTFnfErr);
}

// Every cut and every flipped byte of a saved and a flattened file reads as
// an error or as some movie, never out of bounds.
TEST_F(QuickTimeFilesTest, DamagedFilesNeverReadOutOfBounds) {
    // A box of one pixel keeps the files small, which matters because the loop below writes two
    // new files for each byte.
    kt::TestMovie movie(600, QTRect{0, 0, 1, 1}, {kt::VideoTrack(600, 3, 200, 40), kt::SoundTrack(100, 20)});
    Save(movie, folder + "saved.mov");
    ASSERT_EQ(Flatten(movie, folder + "flattened.mov"), 1);
    for (const char *name : {"saved.mov", "flattened.mov"}) {
        SCOPED_TRACE(name);
        const std::string whole = kt::FileBytes(folder + name);
        int read = 0;
        // The cuts run from an empty file to one that lacks its last byte.
        for (size_t n = 0; n < whole.size(); ++n) {
            // Each file new: rewriting one file in place makes the file system flush it.
            const std::string cutPath = folder + "cut" + std::to_string(n) + ".mov";
            kt::WriteFileBytes(cutPath, whole.substr(0, n));
            {
                kt::FileMovie cut(cutPath);
                // A movie and an error exclude each other: a cut file gives exactly one of them.
                EXPECT_EQ(cut.get() == nullptr, cut.error() != 0) << "cut at " << n;
            }
            std::remove(cutPath.c_str());
            const std::string flippedPath = folder + "flipped" + std::to_string(n) + ".mov";
            std::string flipped = whole;
            // The XOR with 0xFF inverts all eight bits, so the byte is sure to change.
            flipped[n] = static_cast<char>(flipped[n] ^ 0xFF);
            kt::WriteFileBytes(flippedPath, flipped);
            {
                kt::FileMovie changed(flippedPath);
                if (changed.get()) {
                    ++read;
                    // The result is not compared, since a changed byte may give a different but
                    // valid movie. Making the summary walks through what was read, where a bad
                    // offset or count would show.
                    kt::MovieSummary(changed);
                }
            }
            std::remove(flippedPath.c_str());
        }
        // Without this the test would also pass if each changed file were refused and nothing were
        // walked through.
        EXPECT_GT(read, 0);  // the flipped bytes of the media data, among others
        EXPECT_EQ(kt::QuickTimeMisuses(), "");
    }
}

}  // namespace
