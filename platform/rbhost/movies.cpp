// Movie, MoviePlayer and FolderItem objects, and the services that reach
// into them: getMovieMovie, getMoviePlayerController, REALpathFromFolderItem
// and REALenterMovies.
#include "platform/rbhost/internal.h"

namespace rbhost {

namespace {

// Holds pointers and paths given by the program in counted objects, and hands them back when the
// library asks. The New functions build an object and enter it in the object table, the Set
// functions change it later, and the services read it once ObjectOf has found it live.
// REALenterMovies touches no object and returns one shared answer.
struct MovieObject {
    intptr_t hostWord = 0x52424D56;  // "RBMV"
    void *quickTimeMovie;
};

struct MoviePlayerObject {
    intptr_t hostWord = 0x5242504C;  // "RBPL"
    // Only stored and handed back: destroying the player leaves the controller alone.
    void *movieController;
};

struct FolderItemObject {
    intptr_t hostWord = 0x52424649;  // "RBFI"
    std::string path;
};

// Shared by all calls, and 1 until SetEnterMoviesAnswer changes it.
int32_t enterMoviesAnswer = 1;

// The object table keeps a plain function on void *, so each type gets its own instance, which
// restores the type whose destructor must run; a FolderItemObject's path is freed that way.
template <typename T>
void Destroy(void *object) {
    HostDelete(static_cast<T *>(object));
}

// The object behind a reference of a kind, or null; anything else, nil
// included, is a misuse.
template <typename T>
T *ObjectOf(void *object, Kind kind, const char *service) {
    if (!IsLive(object, kind)) {
        NoteMisuse(std::string(service) + " of something not a live " + KindName(kind));
        return nullptr;
    }
    return static_cast<T *>(object);
}

void *GetMovieMovieService(void *movie) {
    LogCall("getMovieMovie", movie);
    MovieObject *m = ObjectOf<MovieObject>(movie, Kind::Movie, "getMovieMovie");
    return m ? m->quickTimeMovie : nullptr;
}

void *GetMoviePlayerControllerService(void *player) {
    LogCall("getMoviePlayerController", player);
    MoviePlayerObject *p = ObjectOf<MoviePlayerObject>(player, Kind::MoviePlayer, "getMoviePlayerController");
    return p ? p->movieController : nullptr;
}

// A new String of the item's path, one reference the caller's.
void *PathFromFolderItemService(void *folderItem) {
    LogCall("REALpathFromFolderItem", folderItem);
    // Asked before the item is checked, so a planned failure notes no misuse even for a dead item.
    if (CallFails("REALpathFromFolderItem")) return nullptr;
    FolderItemObject *f = ObjectOf<FolderItemObject>(folderItem, Kind::FolderItem, "REALpathFromFolderItem");
    return f ? NewString(f->path) : nullptr;
}

int32_t EnterMoviesService() {
    LogCall("REALenterMovies", nullptr);
    return enterMoviesAnswer;
}

}  // namespace

void *NewMovie(void *quickTimeMovie) {
    MovieObject *m = HostNew<MovieObject>();
    if (!m) return nullptr;
    m->quickTimeMovie = quickTimeMovie;
    // Kind and destroyer must both match the type made above: ObjectOf's callers pair the cast
    // with the kind, and HostDelete runs that type's destructor.
    EnterObject(m, Kind::Movie, &Destroy<MovieObject>);
    return m;
}

void *NewMoviePlayer(void *movieController) {
    MoviePlayerObject *p = HostNew<MoviePlayerObject>();
    if (!p) return nullptr;
    p->movieController = movieController;
    EnterObject(p, Kind::MoviePlayer, &Destroy<MoviePlayerObject>);
    return p;
}

void *NewFolderItem(const std::string &path) {
    FolderItemObject *f = HostNew<FolderItemObject>();
    if (!f) return nullptr;
    f->path = path;
    EnterObject(f, Kind::FolderItem, &Destroy<FolderItemObject>);
    return f;
}

void SetMovieMovie(const void *movie, void *quickTimeMovie) {
    MovieObject *m = ObjectOf<MovieObject>(const_cast<void *>(movie), Kind::Movie, "SetMovieMovie");
    // A movie that is not live has been noted as misuse under this function's name and is left
    // alone.
    if (m) m->quickTimeMovie = quickTimeMovie;
}

void SetMoviePlayerController(const void *player, void *movieController) {
    MoviePlayerObject *p =
        ObjectOf<MoviePlayerObject>(const_cast<void *>(player), Kind::MoviePlayer, "SetMoviePlayerController");
    if (p) p->movieController = movieController;
}

void SetEnterMoviesAnswer(int32_t answer) { enterMoviesAnswer = answer; }

void AddMovieServices() {
    AddServiceFn("getMovieMovie", &GetMovieMovieService);
    AddServiceFn("getMoviePlayerController", &GetMoviePlayerControllerService);
    AddServiceFn("REALpathFromFolderItem", &PathFromFolderItemService);
    AddServiceFn("REALenterMovies", &EnterMoviesService);
}

}  // namespace rbhost
