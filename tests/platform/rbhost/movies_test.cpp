// The stand-in host's Movie, MoviePlayer and FolderItem objects and the
// services that reach into them, called as a plug-in calls them.
#include "tests/support/movies.h"

namespace {

// Calls the host's movie, player and folder item services through pointers looked up by name, on
// objects made with the kt helpers. A test resolves its services first, then builds the objects,
// then compares what comes back. A handle that is null or of the wrong kind gives null and an
// entry in the host's misuse log, which the test checks and clears before going on.
template <typename Fn>
Fn Service(const char *name) {
    return reinterpret_cast<Fn>(rbhost::Resolve(name));
}

using Getter = void *(*)(void *);
using PathFromFolderItem = void *(*)(void *);
using EnterMovies = int32_t (*)();
using GetPString = const unsigned char *(*)(void *);

class HostMoviesTest : public kt::HostTest {
protected:
    // A misuse the test provoked, checked, then cleared with the log.
    void ExpectMisuse(const std::string &part) {
        // back() on an empty log is undefined, so this has to stop the helper; it returns from the
        // helper only, and the calling test goes on.
        ASSERT_FALSE(rbhost::Misuses().empty());
        EXPECT_NE(rbhost::Misuses().back().find(part), std::string::npos) << rbhost::Misuses().back();
        rbhost::ResetForTest();
    }
    // Only their addresses are used, and there are two so that a movie and a controller cannot be
    // mistaken for each other.
    int quickTimeMovie = 0, controller = 0;  // stand for QuickTime's objects
};

TEST_F(HostMoviesTest, MoviesAndPlayersGiveWhatIsBehindThem) {
    Getter movieOf = Service<Getter>("getMovieMovie");
    Getter controllerOf = Service<Getter>("getMoviePlayerController");
    ASSERT_NE(movieOf, nullptr);
    ASSERT_NE(controllerOf, nullptr);
    kt::Owned movie = kt::MakeMovie(reinterpret_cast<QTMovie>(&quickTimeMovie));
    kt::Owned bare = kt::MakeMovie(nullptr);
    kt::Owned player = kt::MakeMoviePlayer(reinterpret_cast<QTMovieController>(&controller));
    kt::Owned idle = kt::MakeMoviePlayer(nullptr);
    EXPECT_EQ(rbhost::LiveCount(rbhost::Kind::Movie), 2);
    EXPECT_EQ(rbhost::LiveCount(rbhost::Kind::MoviePlayer), 2);
    EXPECT_EQ(movieOf(const_cast<void *>(movie.get())), &quickTimeMovie);
    EXPECT_EQ(movieOf(const_cast<void *>(bare.get())), nullptr);
    EXPECT_EQ(controllerOf(const_cast<void *>(player.get())), &controller);
    EXPECT_EQ(controllerOf(const_cast<void *>(idle.get())), nullptr);
    // Two lookups and four calls so far: a repeated call counts again, a lookup does not.
    EXPECT_EQ(rbhost::ServicesCalled().size(), 4u);

    // A movie with nothing behind it gives null as well, so only the log shows that the handle was
    // refused.
    EXPECT_EQ(movieOf(nullptr), nullptr);
    ExpectMisuse("getMovieMovie of something not a live Movie");
    EXPECT_EQ(controllerOf(nullptr), nullptr);
    ExpectMisuse("getMoviePlayerController of something not a live MoviePlayer");

    // The handle is live but of the other kind, so being live is not enough.
    EXPECT_EQ(movieOf(const_cast<void *>(player.get())), nullptr);
    ExpectMisuse("not a live Movie");
    EXPECT_EQ(controllerOf(const_cast<void *>(movie.get())), nullptr);
    ExpectMisuse("not a live MoviePlayer");
}

TEST_F(HostMoviesTest, AFolderItemGivesItsPathAsANewString) {
    PathFromFolderItem pathOf = Service<PathFromFolderItem>("REALpathFromFolderItem");
    GetPString pstring = Service<GetPString>("StringGetPString");
    ASSERT_NE(pathOf, nullptr);
    ASSERT_NE(pstring, nullptr);
    kt::Owned item = kt::MakeFolderItem("C:\\Movies\\clip.mov");
    kt::Owned path(pathOf(const_cast<void *>(item.get())));
    ASSERT_TRUE(path);
    EXPECT_EQ(rbhost::StringBytes(path.get()), "C:\\Movies\\clip.mov");
    const unsigned char *p = pstring(const_cast<void *>(path.get()));
    ASSERT_NE(p, nullptr);
    // The first byte is the length, here 18, and the text starts at p + 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p + 1), p[0]), "C:\\Movies\\clip.mov");
    EXPECT_EQ(pathOf(nullptr), nullptr);
    ExpectMisuse("REALpathFromFolderItem of something not a live FolderItem");

    // The item is still live, so the null comes from the planned failure.
    rbhost::FailCall("REALpathFromFolderItem", 1);
    EXPECT_EQ(pathOf(const_cast<void *>(item.get())), nullptr);
}

TEST_F(HostMoviesTest, EnterMoviesAnswersWhatTheTestSet) {
    EnterMovies enter = Service<EnterMovies>("REALenterMovies");
    ASSERT_NE(enter, nullptr);
    // 0x1FF does not fit in a byte; an answer cut to eight bits would come back as 0xFF.
    rbhost::SetEnterMoviesAnswer(0x1FF);
    EXPECT_EQ(enter(), 0x1FF);
    rbhost::SetEnterMoviesAnswer(1);
    EXPECT_EQ(enter(), 1);
}

}  // namespace
