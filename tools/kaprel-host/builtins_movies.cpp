// Movies and movie players from the stand-in QuickTime, and FolderItems for
// paths. QuickTime.qts is loaded from beside the tool before the libraries,
// so that KaprelMovie binds the same module. The QuickTime movies and
// controllers made here are the program's: each is disposed of when the last
// value holding its Movie or MoviePlayer goes (a player keeps its movie).

#include "platform/quicktime/standin_control.h"
#include "platform/rbhost/quicktime_counts.h"
#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/plugins.h"

namespace lang {

namespace {

const QTStandInControl *quickTime = nullptr;
QTDispatcher dispatcher = nullptr;

// Why there is no movie to be had. The Windows playground has no QuickTime
// of its own, and no program should be led to give it one.
#if defined(_WIN64)
const char kNoQuickTime[] =
    "the Windows playground plays no movies: movie programs run in the Linux playground; a 64-bit host has no "
    "KaprelMovie, as QuickTime for Windows is 32-bit only";
#elif defined(_WIN32)
const char kNoQuickTime[] =
    "the Windows playground plays no movies: movie programs run in the Linux playground, whose kaprel-host comes "
    "with a stand-in QuickTime; KaprelMovie itself needs QuickTime for Windows installed where the host runs";
#else
const char kNoQuickTime[] = "this kaprel-host has no stand-in QuickTime beside it (QuickTime.qts)";
#endif

// Null where there is none, which stops the program.
const QTStandInControl *QuickTime(Invocation &call) {
    if (!quickTime) call.Fail(kNoQuickTime);
    return quickTime;
}

void DisposeMovie(void *movie) {
    intptr_t args[1] = {reinterpret_cast<intptr_t>(movie)};
    dispatcher(kQTDisposeMovie, args, 1);
}

void DisposeController(void *controller) {
    quickTime->DisposeController(static_cast<QTMovieController>(controller));
}

// Null where there is none, which stops the program.
QTMovie QuickTimeMovieOf(Invocation &call, const Value &movie) {
    if (!movie.object()) {
        call.Fail("Nil object: a Movie that is Nil");
        return nullptr;
    }
    auto movieOf = HostService<void *(*)(void *)>(call, "getMovieMovie");
    if (!movieOf) return nullptr;
    void *qt = movieOf(movie.object());
    if (!qt) call.Fail("this Movie has no QuickTime movie behind it");
    return static_cast<QTMovie>(qt);
}

// Outside low to high stops the program; the caller asks call.Failed().
int32_t Checked(Invocation &call, size_t k, const char *what, int32_t low, int32_t high) {
    int32_t v = call.args[k].integer;
    if (v < low || v > high)
        call.Fail(std::string(what) + " lies from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                  std::to_string(v));
    return v;
}

// NewStandInMovie(timeScale As Integer, width As Integer, height As Integer) As Movie:
// an empty movie, its box at (0, 0).
Value NewStandInMovie(Invocation &call) {
    const QTStandInControl *qt = QuickTime(call);
    if (!qt) return Value{};
    int32_t scale = Checked(call, 0, "a time scale", 1, INT32_MAX);
    if (call.Failed()) return Value{};
    int16_t height = static_cast<int16_t>(Checked(call, 2, "a height", 1, 32767));
    if (call.Failed()) return Value{};
    int16_t width = static_cast<int16_t>(Checked(call, 1, "a width", 1, 32767));
    if (call.Failed()) return Value{};
    QTRect box = {0, 0, height, width};
    QTMovie movie = qt->NewMovie(scale, box);
    if (!movie) return call.Fail("the stand-in QuickTime made no movie");
    return Value::Adopt("Movie", std::make_shared<HostRef>(rbhost::NewMovie(movie), &DisposeMovie, movie));
}

// m.AddVideoTrack(mediaScale As Integer, duration As Integer, frameDuration As Integer, firstTag As Integer):
// frames of duration frameDuration media units; frame i carries tag firstTag + i.
Value AddVideoTrack(Invocation &call) {
    QTMovie movie = QuickTimeMovieOf(call, call.args[0]);
    if (!movie) return Value{};
    int32_t scale = Checked(call, 1, "a media time scale", 1, INT32_MAX);
    if (call.Failed()) return Value{};
    int32_t duration = Checked(call, 2, "a duration", 0, INT32_MAX);
    if (call.Failed()) return Value{};
    int32_t frame = Checked(call, 3, "a frame duration", 0, INT32_MAX);
    if (call.Failed()) return Value{};
    QTStandInTrackSpec spec = {kQTVideoMediaType, scale, duration, frame, call.args[4].integer, 0};
    const QTStandInControl *qt = QuickTime(call);
    if (qt && !qt->AddTrack(movie, &spec)) call.Fail("the stand-in QuickTime added no track");
    return Value{};
}

// m.AddSoundTrack(mediaScale As Integer, duration As Integer)
Value AddSoundTrack(Invocation &call) {
    QTMovie movie = QuickTimeMovieOf(call, call.args[0]);
    if (!movie) return Value{};
    int32_t scale = Checked(call, 1, "a media time scale", 1, INT32_MAX);
    if (call.Failed()) return Value{};
    int32_t duration = Checked(call, 2, "a duration", 0, INT32_MAX);
    if (call.Failed()) return Value{};
    QTStandInTrackSpec spec = {kQTSoundMediaType, scale, duration, 0, 0, 0};
    const QTStandInControl *qt = QuickTime(call);
    if (qt && !qt->AddTrack(movie, &spec)) call.Fail("the stand-in QuickTime added no track");
    return Value{};
}

// NewMoviePlayer(m As Movie) As MoviePlayer: a player whose controller plays m.
Value NewMoviePlayer(Invocation &call) {
    const QTStandInControl *qt = QuickTime(call);
    if (!qt) return Value{};
    QTMovie movie = QuickTimeMovieOf(call, call.args[0]);
    if (!movie) return Value{};
    QTMovieController controller = qt->NewController(movie);
    if (!controller) return call.Fail("the stand-in QuickTime made no movie controller");
    return Value::Adopt("MoviePlayer", std::make_shared<HostRef>(rbhost::NewMoviePlayer(controller),
                                                                 &DisposeController, controller, call.args[0].ref));
}

// New Movie, New MoviePlayer: with nothing behind them.
Value EmptyMovie(Invocation &) { return Value::Adopt("Movie", rbhost::NewMovie(nullptr)); }
Value EmptyPlayer(Invocation &) { return Value::Adopt("MoviePlayer", rbhost::NewMoviePlayer(nullptr)); }

// GetFolderItem(path As String) As FolderItem
Value GetFolderItem(Invocation &call) { return Value::Adopt("FolderItem", rbhost::NewFolderItem(call.args[0].text)); }

// "" where the host lacks the service, which stops the program.
std::string PathOf(Invocation &call) {
    auto pathOf = HostService<void *(*)(void *)>(call, "REALpathFromFolderItem");
    if (!pathOf) return {};
    void *path = pathOf(call.args[0].object());
    std::string bytes = rbhost::StringBytes(path);
    rbhost::Release(path);
    return bytes;
}

// f.AbsolutePath As String (from the top, whatever the path given);
// f.Exists As Boolean; f.Length As Integer (0 when missing)
Value AbsolutePathOf(Invocation &call) { return Value::String(AbsolutePath(PathOf(call))); }

Value Exists(Invocation &call) { return Value::Boolean(FileExists(PathOf(call))); }

Value Length(Invocation &call) {
    std::string path = PathOf(call);
    long long n = FileExists(path) ? FileSize(path) : 0;
    return Value::Integer(n > INT32_MAX ? INT32_MAX : n < 0 ? 0 : static_cast<int32_t>(n));
}

const BuiltinMethod kMethods[] = {
    {nullptr, "NewStandInMovie(timeScale As Integer, width As Integer, height As Integer) As Movie", &NewStandInMovie},
    {"Movie", "AddVideoTrack(mediaScale As Integer, duration As Integer, frameDuration As Integer, firstTag As Integer)",
     &AddVideoTrack},
    {"Movie", "AddSoundTrack(mediaScale As Integer, duration As Integer)", &AddSoundTrack},
    {"Movie", "Constructor()", &EmptyMovie},
    {nullptr, "NewMoviePlayer(m As Movie) As MoviePlayer", &NewMoviePlayer},
    {"MoviePlayer", "Constructor()", &EmptyPlayer},
    {nullptr, "GetFolderItem(path As String) As FolderItem", &GetFolderItem},
};

const BuiltinProperty kProperties[] = {
    {"FolderItem", "AbsolutePath As String", &AbsolutePathOf, nullptr},
    {"FolderItem", "Exists As Boolean", &Exists, nullptr},
    {"FolderItem", "Length As Integer", &Length, nullptr},
};

}  // namespace

BuiltinSet MovieBuiltins() { return MakeBuiltinSet(kMethods, kProperties); }

void LoadStandInQuickTime() {
    if (quickTime) return;
    HMODULE module = LoadLibraryA((ToolFolder() + "QuickTime.qts").c_str());
    if (!module) return;
    const QTStandInControl *table = rbhost::QuickTimeControlOf(module);
    FARPROC dispatch = GetProcAddress(module, QT_ENTRY_DISPATCHER);
    if (!table || !dispatch) return;
    quickTime = table;
    dispatcher = reinterpret_cast<QTDispatcher>(reinterpret_cast<void *>(dispatch));
    rbhost::CountQuickTimeObjects(quickTime);
}

void RecordQuickTimeCalls(bool on) {
    if (quickTime) quickTime->RecordCalls(on ? 1 : 0);
}

}  // namespace lang
