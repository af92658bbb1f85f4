// Test helpers for movie files: the stand-in QuickTime's file table, a
// scratch folder per test under the build folder, paths as the platform
// writes them, and files read back as bytes, atoms and movies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/quicktime/standin_files.h"
#include "tests/support/movies.h"

namespace kt {

// The file table of the loaded stand-in QuickTime; its open files join
// every snapshot from then on.
const QTStandInFiles &QuickTimeFiles();

// A folder of its own under the build folder's movie-files, empty, with
// the platform's separator at its end.
std::string ScratchFolder(const std::string &name);

bool FileExists(const std::string &path);
std::string FileBytes(const std::string &path);  // empty when there is none
void WriteFileBytes(const std::string &path, const std::string &bytes);
// The types of a file's top-level atoms, in order ("mdat", "moov", ...).
std::vector<std::string> TopLevelAtoms(const std::string &bytes);

// A length-prefixed copy of a path, as an FSSpec holds it.
std::vector<uint8_t> PascalPath(const std::string &path);

// The movie in a file's data fork, disposed of at the end of its scope;
// null with error() when the file holds none.
class FileMovie {
public:
    explicit FileMovie(const std::string &path);
    ~FileMovie();
    FileMovie(const FileMovie &) = delete;
    FileMovie &operator=(const FileMovie &) = delete;
    QTMovie get() const { return movie_; }
    operator QTMovie() const { return movie_; }
    OSErr error() const { return error_; }

private:
    QTMovie movie_ = nullptr;
    OSErr error_ = 0;
};

// What a movie shows through the dispatcher, as text that compares whole:
// its settings, and each track's settings, media and frames.
std::string MovieSummary(QTMovie movie);

}  // namespace kt
