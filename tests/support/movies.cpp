#include "tests/support/movies.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/rbhost/quicktime_counts.h"
#include "platform/win32/test_controls.h"

namespace kt {

namespace {

const QTStandInControl *loaded = nullptr;
// Set in the same call as loaded. Dispatch and DispatchComponent call QuickTime() before using it,
// which either fills it or aborts.
QTDispatcher dispatcher = nullptr;

// The folder of the built libraries, with its separator.
std::string BuildFolder() { return rbhost::ProgramFolder(); }

char Separator() { return BuildFolder().back(); }

// Both lambdas copy the selector because they outlive this call. They ask QuickTime() anew when
// run, which by then only returns the cached table.
FailurePoint QuickTimePoint(const char *name, uint32_t selector) {
    return {std::string("QuickTime ") + name, [selector] { return QuickTime().CallsOf(selector); },
            [selector](int n) { QuickTime().FailCall(selector, n, QT_MEM_FULL_ERR); }};
}

}  // namespace

std::string QuickTimePath() { return BuildFolder() + "QuickTime.qts"; }

std::string QuickTimeWithoutDispatcherPath() {
    return BuildFolder() + "without-dispatcher" + Separator() + "QuickTime.qts";
}

std::vector<ModuleLackingAnEntry> QuickTimesLackingAnEntry() {
    const std::string module = std::string(1, Separator()) + "QuickTime.qts";
    return {
        {QT_ENTRY_CALL_COMPONENT_WITH_STORAGE, BuildFolder() + "without-call-component-with-storage" + module},
        {QT_ENTRY_CALL_COMPONENT, BuildFolder() + "without-call-component" + module},
        {QT_ENTRY_DISPATCHER, QuickTimeWithoutDispatcherPath()},
    };
}

// The copy replaces one already there. A failed copy throws, so a test never goes on without the
// module in place.
QuickTimeInSystemDirectory::QuickTimeInSystemDirectory(const std::string &module) {
    namespace fs = std::filesystem;
#ifdef _WIN32
    char directory[MAX_PATH];
    UINT n = GetSystemDirectoryA(directory, MAX_PATH);
    // The returned length leaves out the terminating null, so it is exactly the length of the
    // string.
    fs::path folder(std::string(directory, n));
#else
    fs::path folder = fs::path(BuildFolder()) / "system-directory";
    // Starts from an empty folder, so nothing an earlier run left there can be found as a system
    // module.
    fs::remove_all(folder);
    fs::create_directories(folder);
    KaprelSetSystemDirectory(folder.string().c_str());
#endif
    copy_ = (folder / QT_MODULE_NAME).string();
    fs::copy_file(module, copy_, fs::copy_options::overwrite_existing);
}

QuickTimeInSystemDirectory::~QuickTimeInSystemDirectory() {
    // A destructor must not throw, hence the form that reports through an error code. Windows does
    // not delete a module while it is loaded, so tests should free theirs before this scope ends.
    std::error_code ignored;
    std::filesystem::remove(copy_, ignored);
#ifndef _WIN32
    KaprelResetSystemDirectory();
#endif
}

const QTStandInControl *ControlOf(HMODULE module) { return rbhost::QuickTimeControlOf(module); }

// The module is never freed, so both pointers hold until the program ends.
const QTStandInControl &QuickTime() {
    if (!loaded) {
        HMODULE module = LoadLibraryA(QuickTimePath().c_str());
        loaded = ControlOf(module);
        FARPROC entry = module ? GetProcAddress(module, QT_ENTRY_DISPATCHER) : nullptr;
        dispatcher = reinterpret_cast<QTDispatcher>(reinterpret_cast<void *>(entry));
        if (!loaded || !dispatcher) {
            std::fprintf(stderr, "cannot load the stand-in QuickTime %s\n", QuickTimePath().c_str());
            std::abort();  // every test after would only repeat it
        }
        // Registration comes after both pointers are known to be set, and only on the first call,
        // so nothing is counted or swept twice.
        rbhost::CountQuickTimeObjects(loaded);
        AddFailurePoint(QuickTimePoint("GetMoviePict", kQTGetMoviePict));
        AddFailurePoint(QuickTimePoint("GetDIBFromPICT", kQTGetDIBFromPICT));
        AddFailurePoint(QuickTimePoint("NewMovieFromScrap", kQTNewMovieFromScrap));
        AddFailurePoint(QuickTimePoint("MCCut", kQTMCCut));
        AddFailurePoint(QuickTimePoint("MCCopy", kQTMCCopy));
    }
    return *loaded;
}

intptr_t Dispatch(uint32_t selector, std::initializer_list<intptr_t> args) {
    QuickTime();
    return dispatcher(selector, args.begin(), static_cast<int32_t>(args.size()));
}

// The component call carries the instance and its own selector ahead of the arguments: one
// argument makes an array of three values and a count of 3.
intptr_t DispatchComponent(const void *instance, uint32_t componentSelector, std::initializer_list<intptr_t> args) {
    std::vector<intptr_t> all = {reinterpret_cast<intptr_t>(instance), static_cast<intptr_t>(componentSelector)};
    all.insert(all.end(), args.begin(), args.end());
    QuickTime();
    return dispatcher(kQTCallComponent, all.data(), static_cast<int32_t>(all.size()));
}

// Ten frames of 60 units give a media duration of 600, one second at a scale of 600. Fields not
// set here stay zero.
QTStandInTrackSpec VideoTrack(TimeScale scale, int32_t frames, TimeValue frameDuration, int32_t firstTag) {
    QTStandInTrackSpec spec = {};
    spec.mediaType = kQTVideoMediaType;
    spec.mediaScale = scale;
    spec.mediaDuration = frames * frameDuration;
    spec.frameDuration = frameDuration;
    spec.firstTag = firstTag;
    return spec;
}

QTStandInTrackSpec SoundTrack(TimeScale scale, TimeValue duration) {
    QTStandInTrackSpec spec = {};
    spec.mediaType = kQTSoundMediaType;
    spec.mediaScale = scale;
    spec.mediaDuration = duration;
    return spec;
}

TestMovie::TestMovie(TimeScale scale, QTRect box, std::initializer_list<QTStandInTrackSpec> tracks)
    : movie_(QuickTime().NewMovie(scale, box)) {
    // Tracks are added in the order given, so track(1) is the first spec in the list.
    for (const QTStandInTrackSpec &spec : tracks) QuickTime().AddTrack(movie_, &spec);
}

TestMovie::~TestMovie() { Dispatch(kQTDisposeMovie, {Arg(movie_)}); }

QTTrack TestMovie::track(int index) const {
    return reinterpret_cast<QTTrack>(Dispatch(kQTGetMovieIndTrack, {Arg(movie_), index}));
}

TestController::TestController(QTMovie movie) : controller_(QuickTime().NewController(movie)) {}
// Declared after its TestMovie, a controller is destroyed before it, so the movie is still there
// at this point.
TestController::~TestController() { QuickTime().DisposeController(controller_); }

// Each part keeps only its low 8 bits, so the pattern repeats every 256 columns or rows: tag 3 at
// column 258, row 5 gives 0x030205. A negative tag stands for black.
uint32_t FramePixel(int32_t tag, int32_t x, int32_t y) {
    if (tag < 0) return 0;
    return (static_cast<uint32_t>(tag & 0xFF) << 16) | (static_cast<uint32_t>(x & 0xFF) << 8) |
           static_cast<uint32_t>(y & 0xFF);
}

// Top row first, so column x of row y is at y * width + x. A width or height of zero gives an
// empty list.
std::vector<uint32_t> FramePixels(int32_t tag, int32_t width, int32_t height) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) pixels.push_back(FramePixel(tag, x, y));
    return pixels;
}

// Each misuse ends in "; ", so a test can compare with the empty string and have every misuse
// printed when it fails.
std::string QuickTimeMisuses() {
    std::string text;
    for (int32_t i = 0; i < QuickTime().MisuseCount(); ++i) text += std::string(QuickTime().Misuse(i)) + "; ";
    return text;
}

Owned MakeMovie(QTMovie movie) { return Owned(rbhost::NewMovie(movie)); }
Owned MakeMoviePlayer(QTMovieController controller) { return Owned(rbhost::NewMoviePlayer(controller)); }
Owned MakeFolderItem(const std::string &path) { return Owned(rbhost::NewFolderItem(path)); }

}  // namespace kt
