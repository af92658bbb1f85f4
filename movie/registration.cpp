// KaprelMovie's interface: the FolderItem, MoviePlayer and Movie
// extensions, then the global method. The extensions' members join their
// tables as their routines are written.
#include "host/plugin_entry.h"
#include "host/records.h"
#include "host/services.h"
#include "movie/movie_system.h"

const int32_t kPluginInterfaceVersion = 5;

namespace {

constexpr ClassDefinition Extension(const char *hostClass) {
    ClassDefinition c = {};
    c.version = kClassDefinitionVersion;
    c.name = hostClass;
    return c;
}

ClassDefinition folderItemExtension = Extension("FolderItem");
ClassDefinition moviePlayerExtension = Extension("MoviePlayer");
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
