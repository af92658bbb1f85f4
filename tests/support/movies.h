// Test helpers for movies: the stand-in QuickTime loaded as a host would
// hold it, its control table, movies built from tracks, and the host's
// Movie, MoviePlayer and FolderItem objects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/quicktime/standin_control.h"
#include "platform/win32/win32.h"
#include "tests/support/harness.h"
#include "tests/support/sweep.h"

namespace kt {

// The built stand-in QuickTime, the one without a dispatcher entry, and
// the three that each lack one entry, in the order the entries are resolved.
std::string QuickTimePath();
std::string QuickTimeWithoutDispatcherPath();
struct ModuleLackingAnEntry {
    const char *entry;
    std::string path;
};
std::vector<ModuleLackingAnEntry> QuickTimesLackingAnEntry();

// A copy of a module as QuickTime.qts in the system directory for one scope:
// the real one under Windows, elsewhere a folder of the program's own that
// the Win32 subset names as the system directory meanwhile.
class QuickTimeInSystemDirectory {
public:
    explicit QuickTimeInSystemDirectory(const std::string &module = QuickTimePath());
    ~QuickTimeInSystemDirectory();
    QuickTimeInSystemDirectory(const QuickTimeInSystemDirectory &) = delete;
    QuickTimeInSystemDirectory &operator=(const QuickTimeInSystemDirectory &) = delete;
    const std::string &copy() const { return copy_; }

private:
    std::string copy_;
};

// The control table of a loaded stand-in module, or null.
const QTStandInControl *ControlOf(HMODULE module);

// Loads the stand-in QuickTime once for the whole program and keeps it
// loaded, as a host that uses QuickTime does. Its live movies, controllers,
// pictures and misuses join every snapshot from then on, and its allocating
// calls join the allocation sweeps.
const QTStandInControl &QuickTime();

// A call of the loaded module's dispatcher, arguments as they travel.
intptr_t Dispatch(uint32_t selector, std::initializer_list<intptr_t> args = {});
intptr_t DispatchComponent(const void *instance, uint32_t componentSelector, std::initializer_list<intptr_t> args = {});
template <typename T>
intptr_t Arg(T *p) {
    return reinterpret_cast<intptr_t>(p);
}

// Tracks to build movies from.
QTStandInTrackSpec VideoTrack(TimeScale scale, int32_t frames, TimeValue frameDuration, int32_t firstTag);
QTStandInTrackSpec SoundTrack(TimeScale scale, TimeValue duration);

// A stand-in movie the test owns, disposed of at the end of its scope.
class TestMovie {
public:
    TestMovie(TimeScale scale, QTRect box, std::initializer_list<QTStandInTrackSpec> tracks = {});
    ~TestMovie();
    TestMovie(const TestMovie &) = delete;
    TestMovie &operator=(const TestMovie &) = delete;
    QTMovie get() const { return movie_; }
    operator QTMovie() const { return movie_; }
    QTTrack track(int index) const;  // from 1

private:
    QTMovie movie_;
};

// A stand-in controller of a movie, disposed of at the end of its scope.
class TestController {
public:
    explicit TestController(QTMovie movie);
    ~TestController();
    TestController(const TestController &) = delete;
    TestController &operator=(const TestController &) = delete;
    QTMovieController get() const { return controller_; }
    operator QTMovieController() const { return controller_; }

private:
    QTMovieController controller_;
};

// A picture's pixel as the stand-in draws frame `tag`: column x, row y from
// the top, 0x00RRGGBB.
uint32_t FramePixel(int32_t tag, int32_t x, int32_t y);
std::vector<uint32_t> FramePixels(int32_t tag, int32_t width, int32_t height);

// The misuses the stand-in saw, as text; empty when none.
std::string QuickTimeMisuses();

// The host's objects, owned by the test.
Owned MakeMovie(QTMovie movie);
Owned MakeMoviePlayer(QTMovieController controller);
Owned MakeFolderItem(const std::string &path);

}  // namespace kt
