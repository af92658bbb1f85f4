// The files' control interface for tests: open files, creator codes and
// movies read from files.
#include "platform/quicktime/dispatch.h"
#include "platform/quicktime/file_io.h"
#include "platform/quicktime/standin_files.h"

namespace qtmodel {

namespace {

// Gives tests a table of functions that work on the shared file state directly, and reads movies
// by plain path without an FSSpec or a file reference.
void ResetFiles() {
    CloseAllFiles();
    ForgetCreators();
}

OSType CreatorOfPath(const char *path) { return path ? CreatorOf(path) : 0; }

OSErr NewMovieFromFile(const char *path, QTMovie *movie) {
    if (!path || !movie) {
        NoteMisuse("NewMovieFromFile without a path or a place for the movie");
        return kQTParamErr;
    }
    // ReadMovieFile itself sets an error only on failure, so success is filled in beforehand.
    int32_t error = kQTNoErr;
    *movie = reinterpret_cast<QTMovie>(ReadMovieFile(path, error));
    return static_cast<OSErr>(error);
}

const QTStandInFiles kFiles = {
    QT_STANDIN_FILES_VERSION, &ResetFiles, &OpenFileCount, &CreatorOfPath, &NewMovieFromFile,
};

}  // namespace

}  // namespace qtmodel

extern "C" KAPREL_QT_EXPORT const QTStandInFiles *KaprelQuickTimeStandInFiles(void) { return &qtmodel::kFiles; }
