// The file calls: FSSpecs, movie files created with their
// create flags, opened and closed, movies put into their data forks, and
// flattening into a new self-contained file.
#include <cstring>

#include "platform/quicktime/dispatch.h"
#include "platform/quicktime/file_io.h"
#include "platform/quicktime/standin_files.h"

namespace qtmodel {

namespace {

constexpr uint32_t kDeleteCurFile = static_cast<uint32_t>(QT_CREATE_DELETE_CUR_FILE);
constexpr uint32_t kDontCreateMovie = static_cast<uint32_t>(QT_CREATE_DONT_CREATE_MOVIE);
constexpr uint32_t kDontOpenFile = static_cast<uint32_t>(QT_CREATE_DONT_OPEN_FILE);
// createMovieFileDontCreateResFile changes nothing: no file has a resource fork.

// The full path an FSSpec holds; false for a name with a NUL in it,
// which would name another file.
bool PathOf(const QTFSSpec &spec, std::string &path) {
    path.assign(reinterpret_cast<const char *>(spec.name + 1), spec.name[0]);
    return path.find('\0') == std::string::npos;
}

intptr_t FSMakeFSSpec(Call &c) {
    int16_t volume = c.i16(0);
    int32_t directory = c.i32(1);
    const uint8_t *name = c.pointer<const uint8_t>(2);
    QTFSSpec *spec = c.pointer<QTFSSpec>(3);
    if (!name || !spec) return c.failWith();
    if (volume != 0 || directory != 0) return c.failWith(kQTNsvErr);
    spec->vRefNum = 0;
    spec->parID = 0;
    std::memcpy(spec->name, name, size_t(name[0]) + 1);
    std::string path;
    if (!PathOf(*spec, path)) return c.failWith(kQTBdNamErr);
    // A file that does not exist yet still gets its FSSpec.
    return Exists(path) ? intptr_t(kQTNoErr) : c.failWith(kQTFnfErr);
}

intptr_t CreateMovieFile(Call &c) {
    const QTFSSpec *spec = c.pointer<const QTFSSpec>(0);
    OSType creator = c.u32(1);
    c.i16(2);  // script: the log keeps it
    uint32_t flags = static_cast<uint32_t>(c.i32(3));
    int16_t *fileRef = c.pointer<int16_t>(4);
    QTMovie *newMovie = c.pointer<QTMovie>(5);
    const bool open = !(flags & kDontOpenFile), create = !(flags & kDontCreateMovie);
    if (!spec || (open && !fileRef) || (create && !newMovie)) return c.failWith();
    if (fileRef) *fileRef = 0;
    if (newMovie) *newMovie = nullptr;
    std::string path;
    if (!PathOf(*spec, path)) return c.failWith(kQTBdNamErr);
    int32_t err = CreateEmptyFile(path, (flags & kDeleteCurFile) != 0, creator);
    if (!err && open) err = OpenFileRef(path, true, *fileRef);
    if (err) return c.failWith(err);
    if (create) *newMovie = reinterpret_cast<QTMovie>(NewMovie(600, QTRect{0, 0, 0, 0}));
    return kQTNoErr;
}

intptr_t OpenMovieFile(Call &c) {
    const QTFSSpec *spec = c.pointer<const QTFSSpec>(0);
    int16_t *fileRef = c.pointer<int16_t>(1);
    int8_t permission = c.i8(2);
    if (!spec || !fileRef || permission < kQTCurPerm || permission > kQTRdWrShPerm) return c.failWith();
    *fileRef = 0;
    std::string path;
    if (!PathOf(*spec, path)) return c.failWith(kQTBdNamErr);
    int32_t err = OpenFileRef(path, permission != kQTRdPerm, *fileRef);
    // The current permission: read and write where allowed, else read.
    if (err == kQTPermErr && permission == kQTCurPerm) err = OpenFileRef(path, false, *fileRef);
    return err ? c.failWith(err) : intptr_t(kQTNoErr);
}

// The data fork is the only place for a movie: there are no resource forks.
intptr_t PutMovie(Call &c, int16_t resId, bool update) {
    Movie *m = c.movie(0);
    OpenFile *file = FileOf(c.i16(1));
    if (!m) return kQTParamErr;
    if (!file) return c.failWith(kQTRfNumErr);
    if (resId != QT_MOVIE_IN_DATA_FORK_RES_ID) return c.failWith(update ? kQTResNotFound : kQTResFNotFound);
    int32_t err = PutMovieInDataFork(*file, *m, update);
    return err ? c.failWith(err) : intptr_t(kQTNoErr);
}

intptr_t AddMovieResource(Call &c) {
    int16_t *resId = c.pointer<int16_t>(2);
    // The name, which may be null, is not kept.
    if (!resId) return c.failWith();
    return PutMovie(c, *resId, false);
}

intptr_t UpdateMovieResource(Call &c) { return PutMovie(c, c.i16(2), true); }

intptr_t CloseMovieFile(Call &c) {
    int32_t err = CloseFileRef(c.i16(0));
    return err ? c.failWith(err) : intptr_t(kQTNoErr);
}

// The new file's movie, read back from it, is the result; the caller
// disposes of it.
intptr_t FlattenMovieData(Call &c) {
    Movie *m = c.movie(0);
    int32_t flattenFlags = c.i32(1);
    const QTFSSpec *spec = c.pointer<const QTFSSpec>(2);
    OSType creator = c.u32(3);
    c.i16(4);  // script
    uint32_t createFlags = static_cast<uint32_t>(c.i32(5));
    if (!m) return 0;
    if (!spec) return c.fail();
    if (!(flattenFlags & QT_FLATTEN_ADD_MOVIE_TO_DATA_FORK)) return c.fail(kQTResFNotFound);
    std::string path;
    if (!PathOf(*spec, path)) return c.fail(kQTBdNamErr);
    int32_t err = CreateEmptyFile(path, (createFlags & kDeleteCurFile) != 0, creator);
    if (!err) err = WriteFlattenedFile(path, *m);
    if (err) return c.fail(err);
    Movie *flattened = ReadMovieFile(path, err);
    if (!flattened) return c.fail(err);
    return reinterpret_cast<intptr_t>(flattened);
}

}  // namespace

const std::vector<Row> &FileRows() {
    static const std::vector<Row> rows = {
        {kQTFSMakeFSSpec, "FSMakeFSSpec", 4, true, &FSMakeFSSpec},
        {kQTCreateMovieFile, "CreateMovieFile", 6, true, &CreateMovieFile},
        {kQTOpenMovieFile, "OpenMovieFile", 3, true, &OpenMovieFile},
        {kQTAddMovieResource, "AddMovieResource", 4, true, &AddMovieResource},
        {kQTUpdateMovieResource, "UpdateMovieResource", 4, true, &UpdateMovieResource},
        {kQTCloseMovieFile, "CloseMovieFile", 1, true, &CloseMovieFile},
        {kQTFlattenMovieData, "FlattenMovieData", 6, false, &FlattenMovieData},
    };
    return rows;
}

}  // namespace qtmodel
