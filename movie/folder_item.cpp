// Saving movies to folder items: the folder item's path made a QuickTime
// FSSpec, then the file calls, every opened file closed again.
#include "movie/folder_item.h"

#include "host/services.h"
#include "movie/host_objects.h"
#include "movie/quicktime.h"

namespace movie {

namespace {

constexpr OSType kCreator = QT_FOUR_CC('T', 'V', 'O', 'D');
constexpr int16_t kSystemScript = -1;
constexpr int16_t kMovieInDataForkResID = -1;
constexpr int8_t kReadWritePermission = 3;
// Delete the current file; no movie, no open file, no resource fork.
constexpr int32_t kSaveCreateFlags = static_cast<int32_t>(0xF0000000u);
constexpr int32_t kFlattenCreateFlags = static_cast<int32_t>(0x80000000u);  // delete the current file
constexpr int32_t kFlattenAddMovieToDataFork = 1;
constexpr int32_t kParamErr = kQTParamErr;

// The folder item's FSSpec. False for a folder item without a
// path, or with one that a length-prefixed string would hold cut: a cut
// path names another file. The path String is released either way.
bool SpecOf(REALfolderItem item, QTFSSpec &spec) {
    REALstring path = host::REALpathFromFolderItem(item);
    if (!path) return false;
    const int32_t length = reinterpret_cast<const StringLayout *>(path)->length;
    const unsigned char *name = length <= 255 ? host::StringGetPString(path) : nullptr;
    const bool whole = name && name[0] == length;
    if (whole) qt::FSMakeFSSpec(0, 0, name, &spec);  // a file not there yet still gets its FSSpec
    host::REALUnlockObject(path);
    return whole;
}

// The QuickTime movie and the FSSpec, or false for bad input.
bool Arguments(REALfolderItem item, REALmovie m, QTMovie &movie, QTFSSpec &spec) {
    if (!item || !m) return false;
    movie = QuickTimeMovieOf(m);
    return movie && SpecOf(item, spec);
}

// Opens the file for reading and writing, writes through it, and closes it
// again whatever the writing gave.
template <typename Write>
OSErr WithOpenFile(const QTFSSpec &spec, Write write) {
    int16_t fileRef = 0;
    OSErr err = qt::OpenMovieFile(&spec, &fileRef, kReadWritePermission);
    if (err) return err;
    err = write(fileRef);
    qt::CloseMovieFile(fileRef);
    return err;
}

}  // namespace

// item.kpl_SaveAsMovie(m) -> 0, or the error of the first file call that fails;
// -50 for bad input.
int32_t SaveAsMovie(REALfolderItem item, REALmovie m) {
    QTMovie movie = nullptr;
    QTFSSpec spec = {};
    if (!Arguments(item, m, movie, spec)) return kParamErr;
    OSErr err = qt::CreateMovieFile(&spec, kCreator, kSystemScript, kSaveCreateFlags, nullptr, nullptr);
    if (err) return err;
    return WithOpenFile(spec, [&](int16_t fileRef) {
        int16_t resId = kMovieInDataForkResID;
        return qt::AddMovieResource(movie, fileRef, &resId, spec.name);
    });
}

// item.kpl_UpdateMovieResource(m) -> 0, or OpenMovieFile's or UpdateMovieResource's
// error (a missing file is not created); -50 for bad input.
int32_t UpdateMovieResource(REALfolderItem item, REALmovie m) {
    QTMovie movie = nullptr;
    QTFSSpec spec = {};
    if (!Arguments(item, m, movie, spec)) return kParamErr;
    return WithOpenFile(spec, [&](int16_t fileRef) {
        return qt::UpdateMovieResource(movie, fileRef, kMovieInDataForkResID, nullptr);
    });
}

// item.kpl_FlattenMovieData(m) -> 0, or the error FlattenMovieData left; -50
// for bad input.
int32_t FlattenMovieData(REALfolderItem item, REALmovie m) {
    QTMovie movie = nullptr;
    QTFSSpec spec = {};
    if (!Arguments(item, m, movie, spec)) return kParamErr;
    QTMovie flattened = qt::FlattenMovieData(movie, kFlattenAddMovieToDataFork, &spec, kCreator, kSystemScript,
                                             kFlattenCreateFlags);
    OSErr err = qt::GetMoviesError();  // before anything else is asked of QuickTime
    if (flattened) qt::DisposeMovie(flattened);
    return err;
}

}  // namespace movie
