// The QuickTime movie and controller behind a host object may change
// between two calls: every member of the three extensions, called through
// the registry with its declared parameters, must reach the ones behind its
// objects at that call, never one an earlier call was given.
#include <cctype>
#include <functional>
#include <set>

#include "tests/movie/members.h"
#include "tests/support/movie_files.h"

namespace {

// Every QuickTime handle reachable from a movie or a controller.
std::set<intptr_t> HandlesOf(QTMovie movie, QTMovieController controller) {
    std::set<intptr_t> handles = {kt::Arg(movie), kt::Arg(controller),
                                  kt::Dispatch(kQTGetMovieTimeBase, {kt::Arg(movie)})};
    const intptr_t tracks = kt::Dispatch(kQTGetMovieTrackCount, {kt::Arg(movie)});
    for (intptr_t i = 1; i <= tracks; ++i) {
        intptr_t track = kt::Dispatch(kQTGetMovieIndTrack, {kt::Arg(movie), i});
        intptr_t media = kt::Dispatch(kQTGetTrackMedia, {track});
        handles.insert({track, media, kt::Dispatch(kQTGetMediaHandler, {media})});
    }
    handles.erase(0);
    return handles;
}

// A movie of video and sound, its controller, and every handle of both.
struct Scene {
    Scene()
        : movie(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)}),
          controller(movie),
          handles(HandlesOf(movie, controller)) {}
    kt::TestMovie movie;
    kt::TestController controller;
    std::set<intptr_t> handles;
};

// What a member is called with: each declared parameter a plain value, a
// block, or the Movie given.
struct Arguments {
    const void *block;
    const void *movie;
};

std::string Lower(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One letter per parameter: i a 32-bit Integer or Boolean, d a Double, o an object.
std::string Shape(const rbhost::Declaration &d) {
    std::string shape;
    for (const rbhost::Parameter &p : d.parameters) {
        const std::string type = Lower(p.type);
        shape += type == "integer" || type == "boolean" ? 'i' : type == "double" ? 'd' : 'o';
    }
    return shape;
}

template <typename R>
R Invoke(const rbhost::Method &m, const void *self, const Arguments &a) {
    void *object = const_cast<void *>(self);
    const std::string what = m.declaration, shape = Shape(m.parsed);
    void *o = const_cast<void *>(Lower(m.parsed.parameters.empty() ? "" : m.parsed.parameters.back().type) == "movie"
                                     ? a.movie
                                     : a.block);
    if (shape == "") return kt::CallRoutine<R, void *>(m.routine, what, object);
    if (shape == "i") return kt::CallRoutine<R, void *, int32_t>(m.routine, what, object, 1);
    if (shape == "ii") return kt::CallRoutine<R, void *, int32_t, int32_t>(m.routine, what, object, 1, 1);
    if (shape == "iiii")
        return kt::CallRoutine<R, void *, int32_t, int32_t, int32_t, int32_t>(m.routine, what, object, 1, 1, 2, 2);
    if (shape == "d") return kt::CallRoutine<R, void *, double>(m.routine, what, object, 0.5);
    if (shape == "dd") return kt::CallRoutine<R, void *, double, double>(m.routine, what, object, 0.25, 0.5);
    if (shape == "o") return kt::CallRoutine<R, void *, void *>(m.routine, what, object, o);
    if (shape == "io") return kt::CallRoutine<R, void *, int32_t, void *>(m.routine, what, object, 1, o);
    ADD_FAILURE() << "no way to call " << what;
    return R();
}

// Calls a method as the host does; a new object it gives is released.
void CallMethod(const rbhost::Method &m, const void *self, const Arguments &a) {
    const std::string result = Lower(m.parsed.result);
    if (result.empty()) Invoke<void>(m, self, a);
    else if (result == "integer") Invoke<int32_t>(m, self, a);
    else if (result == "double") Invoke<double>(m, self, a);
    else if (result == "boolean") Invoke<uint8_t>(m, self, a);
    else rbhost::Release(Invoke<void *>(m, self, a));
}

// Reads a property and writes it back as read.
void CallProperty(const rbhost::Property &p, const void *self) {
    void *object = const_cast<void *>(self);
    if (Lower(p.type) == "double") {
        double value = reinterpret_cast<double (*)(void *, int32_t)>(p.getter)(object, 0);
        if (p.setter) reinterpret_cast<void (*)(void *, int32_t, double)>(p.setter)(object, 0, value);
    } else {
        uint8_t value = reinterpret_cast<uint8_t (*)(void *, int32_t)>(p.getter)(object, 0);
        if (p.setter) reinterpret_cast<void (*)(void *, int32_t, int32_t)>(p.setter)(object, 0, value);
    }
}

// What QuickTime was handed since the log was cleared: how many calls
// named one of `now`, and the first call that named one of `before`.
struct Reach {
    int reached = 0;
    std::string stale;
};

Reach ReachOf(const std::set<intptr_t> &now, const std::set<intptr_t> &before) {
    Reach r;
    const QTStandInControl &qt = kt::QuickTime();
    for (int32_t i = 0; i < qt.LogSize(); ++i) {
        const QTStandInCall *call = qt.LogEntry(i);
        bool reached = false;
        for (int32_t a = 0; a < call->argc && a < 10; ++a) {
            reached = reached || now.count(call->args[a]);
            if (before.count(call->args[a]) && r.stale.empty())
                r.stale = "call " + std::to_string(i) + " (selector " + std::to_string(call->selector) + "/" +
                          std::to_string(call->componentSelector) + ") argument " + std::to_string(a);
        }
        r.reached += reached;
    }
    return r;
}

class SwappedObjectsTest : public mt::MembersTest {
protected:
    // The files' table joins the counts, and the C runtime sets up its files
    // at the first one: before any case, so that neither counts as a leak.
    static void SetUpTestSuite() {
        kt::QuickTimeFiles();
        const std::string path = kt::ScratchFolder("swapped-objects") + "first";
        kt::WriteFileBytes(path, "moov");
        kt::FileBytes(path);
    }

    // Runs `call` once behind `first`, then behind `second` after `swap`, and
    // expects the second run to reach `second` alone.
    void Expect(const std::string &what, const std::function<void()> &call, const std::function<void(int)> &swap,
                const Scene &first, const Scene &second) {
        SCOPED_TRACE(what);
        swap(0);
        call();
        swap(1);
        qt->ClearLog();
        call();
        Reach r = ReachOf(second.handles, first.handles);
        EXPECT_EQ(r.stale, "") << "a handle of the object before the swap was used";
        EXPECT_GT(r.reached, 0) << "QuickTime never saw the object behind it now";
        EXPECT_EQ(qt->MisuseCount(), 0) << kt::QuickTimeMisuses();
        qt->ClearMisuses();
    }
};

kt::Owned AnyBlock() { return kt::Owned(rbhost::NewMemoryBlock(std::string(64, '\0'))); }

TEST_F(SwappedObjectsTest, EveryPlayerMemberReachesTheControllerBehindThePlayerNow) {
    Scene a, b;
    kt::Owned player = kt::MakeMoviePlayer(a.controller);
    auto swap = [&](int to) { rbhost::SetMoviePlayerController(player.get(), to ? b.controller : a.controller); };
    const rbhost::ClassRecord *players = rbhost::FindClass(mt::kPlayer, true);
    ASSERT_TRUE(players && !players->methods.empty());
    kt::Owned block = AnyBlock();
    const Arguments args = {block.get(), nullptr};
    for (const rbhost::Property &p : players->properties)
        Expect(p.name, [&] { CallProperty(p, player.get()); }, swap, a, b);
    for (const rbhost::Method &m : players->methods) {
        // Both ways, so that neither the first controller nor the last is kept.
        Expect(m.declaration, [&] { CallMethod(m, player.get(), args); }, swap, a, b);
        Expect(m.declaration + " back", [&] { CallMethod(m, player.get(), args); },
               [&](int to) { swap(1 - to); }, b, a);
    }
}

TEST_F(SwappedObjectsTest, EveryMovieMemberReachesTheMovieBehindTheMovieNow) {
    Scene a, b;
    kt::Owned movie = kt::MakeMovie(a.movie);
    auto swap = [&](int to) { rbhost::SetMovieMovie(movie.get(), to ? b.movie : a.movie); };
    const rbhost::ClassRecord *movies = rbhost::FindClass(mt::kMovie, true);
    ASSERT_TRUE(movies && !movies->methods.empty());
    kt::Owned block = AnyBlock();
    const Arguments args = {block.get(), nullptr};
    for (const rbhost::Property &p : movies->properties)
        Expect(p.name, [&] { CallProperty(p, movie.get()); }, swap, a, b);
    for (const rbhost::Method &m : movies->methods) {
        Expect(m.declaration, [&] { CallMethod(m, movie.get(), args); }, swap, a, b);
        Expect(m.declaration + " back", [&] { CallMethod(m, movie.get(), args); },
               [&](int to) { swap(1 - to); }, b, a);
    }
}

// The movie a FolderItem method is given is fetched afresh too: the file
// holds the movie behind it at the call.
TEST_F(SwappedObjectsTest, EveryFolderItemMethodSavesTheMovieBehindTheMovieNow) {
    Scene a, b;
    kt::Dispatch(kQTSetMoviePreferredVolume, {kt::Arg(b.movie.get()), 77});
    kt::Owned movie = kt::MakeMovie(a.movie);
    auto swap = [&](int to) { rbhost::SetMovieMovie(movie.get(), to ? b.movie : a.movie); };
    const std::string path = kt::ScratchFolder("swapped-objects") + "saved.mov";
    kt::Owned item = kt::MakeFolderItem(path);
    const rbhost::ClassRecord *items = rbhost::FindClass("FolderItem", true);
    ASSERT_TRUE(items && !items->methods.empty());
    const Arguments args = {nullptr, movie.get()};
    for (const rbhost::Method &m : items->methods) {
        Expect(m.declaration, [&] { CallMethod(m, item.get(), args); }, swap, a, b);
        kt::FileMovie saved(path);
        ASSERT_NE(saved.get(), nullptr) << m.declaration;
        EXPECT_EQ(kt::Dispatch(kQTGetMoviePreferredVolume, {kt::Arg(saved.get())}), 77) << m.declaration;
    }
}

// Players and movies that lose what was behind them give the presets of
// none, whatever an earlier call was given.
TEST_F(SwappedObjectsTest, AnObjectThatLosesItsQuickTimeObjectGivesThePresetsOfNone) {
    Scene a;
    kt::Owned player = kt::MakeMoviePlayer(a.controller);
    kt::Owned movie = kt::MakeMovie(a.movie);
    qt->Set(a.controller, kQTFieldLooping, 1);
    EXPECT_EQ(mt::GetBoolean(mt::kPlayer, "Looping", player.get()), 1);
    EXPECT_EQ(mt::Member<int32_t>(mt::kPlayer, "mcGetVolume as integer", player.get()), 256);
    EXPECT_EQ(mt::Member<int32_t>(mt::kMovie, "GetTrackVolume(track As Integer) As Integer", movie.get(), int32_t(1)), 256);
    rbhost::SetMoviePlayerController(player.get(), nullptr);
    rbhost::SetMovieMovie(movie.get(), nullptr);
    qt->ClearLog();
    EXPECT_EQ(mt::GetBoolean(mt::kPlayer, "Looping", player.get()), 0);
    EXPECT_EQ(mt::Member<int32_t>(mt::kPlayer, "mcGetVolume as integer", player.get()), -1);
    EXPECT_EQ(mt::Member<void *>(mt::kMovie, "GetMoviePict( t as double ) as Picture", movie.get(), 0.0), nullptr);
    EXPECT_EQ(mt::Member<int32_t>(mt::kMovie, "GetTrackVolume(track As Integer) As Integer", movie.get(), int32_t(1)), 0);
    EXPECT_EQ(ReachOf({}, a.handles).stale, "");
}

}  // namespace
