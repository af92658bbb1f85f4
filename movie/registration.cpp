// KaprelMovie's interface: the FolderItem, MoviePlayer and Movie
// extensions, then the global method. The extensions' members join their
// tables as their routines are written.
#include "host/plugin_entry.h"
#include "host/records.h"
#include "host/services.h"
#include "movie/movie_system.h"
#include "movie/player.h"

const int32_t kPluginInterfaceVersion = 5;

namespace {

constexpr ClassDefinition Extension(const char *hostClass) {
    ClassDefinition c = {};
    c.version = kClassDefinitionVersion;
    c.name = hostClass;
    return c;
}

ClassDefinition folderItemExtension = Extension("FolderItem");

PropertyDefinition moviePlayerProperties[] = {
    KAPREL_PROPERTY("Position", "Double", movie::PlayerPosition, movie::SetPlayerPosition),
    KAPREL_PROPERTY("Looping", "Boolean", movie::PlayerLooping, movie::SetPlayerLooping),
    KAPREL_PROPERTY("Palindrome", "Boolean", movie::PlayerPalindrome, movie::SetPlayerPalindrome),
};

MethodDefinition moviePlayerMethods[] = {
    KAPREL_METHOD(movie::McMovieChanged, "mcMovieChenged"),
    KAPREL_METHOD(movie::McEnableEditing, "mcEnableEditing( ed as Boolean )"),
    KAPREL_METHOD(movie::McGetVolume, "mcGetVolume as integer"),
    KAPREL_METHOD(movie::McSetVolume, "mcSetVolume( vol as integer )"),
    KAPREL_METHOD(movie::McStep, "mcStep( s as integer )"),
    KAPREL_METHOD(movie::McSetSelectionRange, "mcSetSelectionRange( start as double, duration as double )"),
    KAPREL_METHOD(movie::McSetGrowBoxBounds, "mcSetGrowBoxBounds"),
    KAPREL_METHOD(movie::McGetKeysEnabled, "mcGetKeysEnabled as Boolean"),
    KAPREL_METHOD(movie::McSetKeysEnabled, "mcSetKeysEnabled( keys as Boolean )"),
    KAPREL_METHOD(movie::McGetPlaySelection, "mcGetPlaySelection as Boolean"),
    KAPREL_METHOD(movie::McSetPlaySelection, "mcSetPlaySelection( play as Boolean )"),
    KAPREL_METHOD(movie::McUndo, "mcUndo"),
    KAPREL_METHOD(movie::McCut, "mcCut( flag as integer )"),
    KAPREL_METHOD(movie::McCopy, "mcCopy( flag as integer )"),
    KAPREL_METHOD(movie::McPaste, "mcPaste( flag as integer )"),
    KAPREL_METHOD(movie::McClear, "mcClear"),
    KAPREL_METHOD(movie::McGetControllerInfo, "mcGetControllerInfo as integer"),
    KAPREL_METHOD(movie::GetMovieCurrentPicture, "GetMovieCurrentPicture as Picture"),
    KAPREL_METHOD(movie::McDoAction, "McDoAction( action As Integer, param As MemoryBlock)"),
};

ClassDefinition moviePlayerExtension = {
    kClassDefinitionVersion, "MoviePlayer", 0, 0, 0, {0, 0},
    moviePlayerProperties, KAPREL_COUNT(moviePlayerProperties), moviePlayerMethods, KAPREL_COUNT(moviePlayerMethods), {},
};

ClassDefinition movieExtension = Extension("Movie");

MethodDefinition globalMethods[] = {
    KAPREL_METHOD(movie::EnterMovies, "kpl_REALenterMovies as Integer"),
};

}  // namespace

void PluginEntry() {
    host::PluginRegisterClassExtension(&folderItemExtension);
    host::PluginRegisterClassExtension(&moviePlayerExtension);
    host::PluginRegisterClassExtension(&movieExtension);
    for (MethodDefinition &method : globalMethods) host::PluginRegisterMethod(&method);
}
