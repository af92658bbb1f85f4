#include "tests/support/movie_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kt {

namespace {

// Null until a table of the right version is found. Nothing resets it afterwards, so the lookup
// and the registration in QuickTimeFiles happen once.
const QTStandInFiles *loaded = nullptr;

void ContributeFiles(rbhost::Snapshot &snapshot) {
    if (loaded) snapshot.counts["QuickTime open files"] = loaded->OpenFileCount();
}

std::string BuildFolder() { return rbhost::ProgramFolder(); }

}  // namespace

const QTStandInFiles &QuickTimeFiles() {
    if (!loaded) {
        // Loads the module and registers its object counts first, so a missing library is reported
        // there and not as a missing file table.
        QuickTime();
        // This takes a second reference to the module QuickTime() holds. It is never given back,
        // since the cached table must stay valid until the program ends.
        HMODULE module = LoadLibraryA(QuickTimePath().c_str());
        FARPROC entry = module ? GetProcAddress(module, QT_STANDIN_FILES_ENTRY) : nullptr;
        const QTStandInFiles *files =
            entry ? reinterpret_cast<QTStandInFilesEntry>(reinterpret_cast<void *>(entry))() : nullptr;
        // The version is checked before any other member is used, since a table of another version
        // could have its functions at other places.
        if (!files || files->version != QT_STANDIN_FILES_VERSION) {
            std::fprintf(stderr, "the stand-in QuickTime %s has no file table\n", QuickTimePath().c_str());
            std::abort();
        }
        loaded = files;
        rbhost::AddSnapshotContributor(&ContributeFiles);
    }
    return *loaded;
}

// Calling this twice with one name empties the folder the first call returned, so each test needs
// its own name. With a build folder of "out/" and the name "a", the result is
// "out/movie-files/a/".
std::string ScratchFolder(const std::string &name) {
    std::string folder = BuildFolder() + "movie-files";
    // The build folder ends in the separator, so its last character, still at the same index after
    // the append, is the platform's own.
    const char separator = folder[BuildFolder().size() - 1];
    folder += separator + name;
    std::error_code ignored;
    // A folder that does not exist yet is no error here, while create_directories below throws
    // when it cannot make one.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder + separator;
}

bool FileExists(const std::string &path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Binary mode keeps Windows from translating line ends. A file that cannot be opened and an empty
// one both give an empty string; FileExists tells them apart.
std::string FileBytes(const std::string &path) {
    std::string bytes;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

void WriteFileBytes(const std::string &path, const std::string &bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// Walks from atom to atom by their sizes without entering them. The 16 bytes 00 00 00 10 "moov"
// and 8 more give a size of 16, the single type "moov", and an end at 16.
std::vector<std::string> TopLevelAtoms(const std::string &bytes) {
    std::vector<std::string> types;
    size_t at = 0;
    // The size check below keeps at from passing the end, so this unsigned subtraction cannot
    // wrap. Fewer than 8 bytes left hold no header and end the walk.
    while (bytes.size() - at >= 8) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data() + at);
        uint32_t size = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        types.push_back(bytes.substr(at + 4, 4));
        // A size below 8 would not even cover the header, and 0 would loop forever. The type is
        // already listed, so the marker follows the atom that broke the walk.
        if (size < 8 || size > bytes.size() - at) {
            types.push_back("(not an atom)");
            break;
        }
        at += size;
    }
    return types;
}

// The length takes one byte, so a path may have at most 255. "a.mov" becomes 5 and then its five
// characters, with no terminator.
std::vector<uint8_t> PascalPath(const std::string &path) {
    std::vector<uint8_t> name = {static_cast<uint8_t>(path.size())};
    for (char c : path) name.push_back(static_cast<uint8_t>(c));
    return name;
}

FileMovie::FileMovie(const std::string &path) { error_ = QuickTimeFiles().NewMovieFromFile(path.c_str(), &movie_); }

// When no movie was opened, movie_ is still null and there is nothing to dispose of.
FileMovie::~FileMovie() {
    if (movie_) Dispatch(kQTDisposeMovie, {Arg(movie_)});
}

std::string MovieSummary(QTMovie movie) {
    const QTStandInControl &qt = QuickTime();
    auto Get = [movie](uint32_t selector) { return Dispatch(selector, {Arg(movie)}); };
    std::ostringstream out;
    QTRect box = {};
    Dispatch(kQTGetMovieBox, {Arg(movie), Arg(&box)});
    const intptr_t duration = Get(kQTGetMovieDuration);
    out << "scale " << Get(kQTGetMovieTimeScale) << ", duration " << duration << ", box " << box.top << ' '
        << box.left << ' ' << box.bottom << ' ' << box.right << ", rate " << Get(kQTGetMoviePreferredRate)
        << ", volume " << Get(kQTGetMoviePreferredVolume) << ", poster " << Get(kQTGetMoviePosterTime)
        << ", selection " << qt.Get(movie, kQTFieldSelectionStart) << '+' << qt.Get(movie, kQTFieldSelectionDuration)
        << ", time " << qt.Get(movie, kQTFieldTime) << ", dates " << Get(kQTGetMovieCreationTime) << ' '
        << Get(kQTGetMovieModificationTime) << '\n';
    const intptr_t tracks = Get(kQTGetMovieTrackCount);
    for (intptr_t i = 1; i <= tracks; ++i) {
        const void *track = reinterpret_cast<const void *>(Dispatch(kQTGetMovieIndTrack, {Arg(movie), i}));
        const void *media = reinterpret_cast<const void *>(Dispatch(kQTGetTrackMedia, {Arg(track)}));
        const void *handler = reinterpret_cast<const void *>(Dispatch(kQTGetMediaHandler, {Arg(media)}));
        OSType type = 0;
        Dispatch(kQTGetMediaHandlerDescription, {Arg(media), Arg(&type), 0, 0});
        // The type's first character is its highest byte: 0x76696465 prints as "vide".
        out << "track " << i << ": " << std::string{char(type >> 24), char(type >> 16), char(type >> 8), char(type)}
            << " at " << Dispatch(kQTGetMediaTimeScale, {Arg(media)}) << ", media "
            << Dispatch(kQTGetMediaDuration, {Arg(media)}) << ", duration " << Dispatch(kQTGetTrackDuration, {Arg(track)})
            << ", offset " << Dispatch(kQTGetTrackOffset, {Arg(track)}) << ", enabled "
            << Dispatch(kQTGetTrackEnabled, {Arg(track)}) << ", layer " << Dispatch(kQTGetTrackLayer, {Arg(track)})
            << ", volume " << Dispatch(kQTGetTrackVolume, {Arg(track)}) << ", usage " << qt.Get(track, kQTFieldUsage)
            << ", dates " << Dispatch(kQTGetTrackCreationTime, {Arg(track)}) << ' '
            << Dispatch(kQTGetTrackModificationTime, {Arg(track)}) << ", media dates "
            << Dispatch(kQTGetMediaCreationTime, {Arg(media)}) << ' '
            << Dispatch(kQTGetMediaModificationTime, {Arg(media)});
        if (type == kQTSoundMediaType && handler) out << ", balance " << qt.Get(handler, kQTFieldBalance);
        out << '\n';
    }
    // The frame that shows at every tenth of the movie and at its last instant.
    out << "frames";
    // Eleven samples: a duration of 600 asks at 0, 60 and so on to 540, then at 599.
    for (intptr_t step = 0; step <= 10; ++step) {
        intptr_t t = step < 10 ? duration * step / 10 : duration - 1;
        QTPicHandle picture = reinterpret_cast<QTPicHandle>(Dispatch(kQTGetMoviePict, {Arg(movie), t}));
        // A null picture prints as -2 in place of a tag, so a failed call still shows in the
        // comparison.
        out << ' ' << (picture ? qt.Get(picture, kQTFieldPictureTag) : -2);
        if (picture) Dispatch(kQTKillPicture, {Arg(picture)});
    }
    return out.str();
}

}  // namespace kt
