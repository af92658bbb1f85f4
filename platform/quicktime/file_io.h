// The stand-in's movie files on the platform's own file system, through the
// C runtime: the open files behind file references, the creator codes
// files were created with, and movies written to and read from data forks.
// Every result is a QuickTime error code, 0 for success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/quicktime/model.h"

namespace qtmodel {

struct OpenFile {
    std::string path;
    std::FILE *file = nullptr;
    bool writable = false;
};

// --- files -----------------------------------------------------------------

// Whether a file or directory is there, and whether it is a directory.
bool Exists(const std::string &path, bool *directory = nullptr);
// An empty file at the path with that creator; one already there is
// deleted first when `replace`, else kept (kQTDupFNErr).
int32_t CreateEmptyFile(const std::string &path, bool replace, OSType creator);

// --- file references ----------------------------------------------------------

int32_t OpenFileRef(const std::string &path, bool writable, int16_t &ref);
int32_t CloseFileRef(int16_t ref);
OpenFile *FileOf(int16_t ref);  // null: not open
int32_t OpenFileCount();
void CloseAllFiles();

// --- creator codes ---------------------------------------------------------

OSType CreatorOf(const std::string &path);
void ForgetCreators();

// --- movies ------------------------------------------------------------------

// Writes the movie into the data fork of an open file, referring to its
// media where they are. An earlier movie there becomes free space; without
// one, `mustReplace` fails with kQTResNotFound.
int32_t PutMovieInDataFork(OpenFile &file, const Movie &movie, bool mustReplace);
// Writes a new file at the path: the movie's media data, then the movie.
int32_t WriteFlattenedFile(const std::string &path, const Movie &movie);
// The movie in the data fork of the file at the path, or null and the error.
Movie *ReadMovieFile(const std::string &path, int32_t &error);

}  // namespace qtmodel
