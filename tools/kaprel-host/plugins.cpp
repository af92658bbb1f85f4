/*
 * Works out which Kaprel libraries a run can load, loads one named by the user, and explains a
 * name that is unknown because its library is not loaded. LibrariesBesideTool tries a fixed list
 * of names in the tool's folder. LoadNamedLibrary turns an argument into a path, answers the cases
 * it can explain itself, and hands the rest to the host's LoadPlugin. AbsentLibrariesNote looks a
 * name up in a table and compares the answer with the libraries the host holds at that moment, so
 * it is meaningful only once loading is done.
 */
#include "tools/kaprel-host/plugins.h"

#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/source.h"

#ifdef __wasi__
#include "platform/win32/linked_modules.h"
#endif

namespace lang {

#ifdef _WIN32
// Joined to a bare library name to make its file name, both for the tool's own libraries and for
// one the user names.
const char kSuffix[] = ".dll";
#elif defined(__wasi__)
const char kSuffix[] = "";  // linked in: no files
#else
const char kSuffix[] = ".so";
#endif

namespace {

// Whether the library named by the path is there to load: its file, or in
// the playground for WebAssembly the library linked in under its name.
bool LibraryIsThere(const std::string &path) {
#ifdef __wasi__
    return KaprelIsLinkedModule(path.c_str()) != FALSE;
#else
    return FileExists(path);
#endif
}

}  // namespace

std::string ToolFolder() { return rbhost::ProgramFolder(); }

// The order here is the order of the paths that LibrariesBesideTool returns.
const char *const kLibraries[] = {"KaprelText", "KaprelSurface", "KaprelMovie"};

// Gives full paths, not names: with the folder /opt/k/ on Linux, KaprelText becomes
// /opt/k/KaprelText.so. A library that is not there is skipped without a message, so the result
// may be empty.
std::vector<std::string> LibrariesBesideTool() {
    std::vector<std::string> found;
    for (const char *name : kLibraries) {
        std::string path = ToolFolder() + name + kSuffix;
        if (LibraryIsThere(path)) found.push_back(path);
    }
    return found;
}

namespace {

// What each Kaprel library registers, by name: its global methods and
// classes (owner ""), and the members it adds to a class of the host.
struct KnownName {
    // The library is spelled as its file is without the suffix, since AbsentLibrariesNote builds a
    // path from it and compares it exactly with the names of the loaded libraries.
    const char *library, *owner, *name;
};

// Owner and name together make the key: Position stands here once for MoviePlayer and once for
// Movie.
const KnownName kKnownNames[] = {
    {"KaprelText", "", "kpl_Mid"},
    {"KaprelText", "", "kpl_MidB"},
    {"KaprelText", "", "kpl_LenMid"},
    {"KaprelText", "", "kpl_LenMidB"},
    {"KaprelSurface", "", "DblPoint"},
    {"KaprelSurface", "", "kpl_MergePlaneMemoryBlock"},
    {"KaprelSurface", "", "kpl_MergePlanePicture"},
    {"KaprelSurface", "Picture", "kpl_GetPixel"},
    {"KaprelSurface", "Picture", "kpl_GetLineMemoryBlock"},
    {"KaprelSurface", "Picture", "kpl_GetLinePicture"},
    {"KaprelSurface", "Picture", "kpl_GetPicture"},
    {"KaprelSurface", "Picture", "kpl_GetIntensityDistribution"},
    {"KaprelSurface", "Picture", "kpl_GetPlaneMemoryBlock"},
    {"KaprelSurface", "Picture", "kpl_GetPlanePicture"},
    {"KaprelSurface", "Picture", "kpl_ChangeRGBtoBGR"},
    {"KaprelSurface", "Picture", "kpl_ChangeRGBOrder"},
    {"KaprelSurface", "Picture", "kpl_DrawPicture"},
    {"KaprelMovie", "", "kpl_REALenterMovies"},
    {"KaprelMovie", "FolderItem", "kpl_SaveAsMovie"},
    {"KaprelMovie", "FolderItem", "kpl_UpdateMovieResource"},
    {"KaprelMovie", "FolderItem", "kpl_FlattenMovieData"},
    {"KaprelMovie", "MoviePlayer", "Position"},
    {"KaprelMovie", "MoviePlayer", "Looping"},
    {"KaprelMovie", "MoviePlayer", "Palindrome"},
    {"KaprelMovie", "MoviePlayer", "mcMovieChenged"},
    {"KaprelMovie", "MoviePlayer", "mcEnableEditing"},
    {"KaprelMovie", "MoviePlayer", "mcGetVolume"},
    {"KaprelMovie", "MoviePlayer", "mcSetVolume"},
    {"KaprelMovie", "MoviePlayer", "mcStep"},
    {"KaprelMovie", "MoviePlayer", "mcSetSelectionRange"},
    {"KaprelMovie", "MoviePlayer", "mcSetGrowBoxBounds"},
    {"KaprelMovie", "MoviePlayer", "mcGetKeysEnabled"},
    {"KaprelMovie", "MoviePlayer", "mcSetKeysEnabled"},
    {"KaprelMovie", "MoviePlayer", "mcGetPlaySelection"},
    {"KaprelMovie", "MoviePlayer", "mcSetPlaySelection"},
    {"KaprelMovie", "MoviePlayer", "mcUndo"},
    {"KaprelMovie", "MoviePlayer", "mcCut"},
    {"KaprelMovie", "MoviePlayer", "mcCopy"},
    {"KaprelMovie", "MoviePlayer", "mcPaste"},
    {"KaprelMovie", "MoviePlayer", "mcClear"},
    {"KaprelMovie", "MoviePlayer", "mcGetControllerInfo"},
    {"KaprelMovie", "MoviePlayer", "GetMovieCurrentPicture"},
    {"KaprelMovie", "MoviePlayer", "McDoAction"},
    {"KaprelMovie", "Movie", "Position"},
    {"KaprelMovie", "Movie", "Duration"},
    {"KaprelMovie", "Movie", "EOF"},
    {"KaprelMovie", "Movie", "GetMovieCreationTime"},
    {"KaprelMovie", "Movie", "GetMovieModificationTime"},
    {"KaprelMovie", "Movie", "GoToBeginningOfMovie"},
    {"KaprelMovie", "Movie", "GoToEndOfMovie"},
    {"KaprelMovie", "Movie", "GetMoviePosterTime"},
    {"KaprelMovie", "Movie", "SetMoviePosterTime"},
    {"KaprelMovie", "Movie", "SetMovieSelection"},
    {"KaprelMovie", "Movie", "GetMovieRate"},
    {"KaprelMovie", "Movie", "SetMovieRate"},
    {"KaprelMovie", "Movie", "GetMoviePreferredRate"},
    {"KaprelMovie", "Movie", "SetMoviePreferredRate"},
    {"KaprelMovie", "Movie", "SetMovieBox"},
    {"KaprelMovie", "Movie", "GetMoviePict"},
    {"KaprelMovie", "Movie", "PutMovieOnScrap"},
    {"KaprelMovie", "Movie", "GetMoviePreferredVolume"},
    {"KaprelMovie", "Movie", "SetMoviePreferredVolume"},
    {"KaprelMovie", "Movie", "GetMovieVolume"},
    {"KaprelMovie", "Movie", "SetMovieVolume"},
    {"KaprelMovie", "Movie", "GetMovieTrackCount"},
    {"KaprelMovie", "Movie", "GetTrackVolume"},
    {"KaprelMovie", "Movie", "SetTrackVolume"},
    {"KaprelMovie", "Movie", "GetTrackCreationTime"},
    {"KaprelMovie", "Movie", "GetTrackModificationTime"},
    {"KaprelMovie", "Movie", "GetTrackEnabled"},
    {"KaprelMovie", "Movie", "SetTrackEnabled"},
    {"KaprelMovie", "Movie", "SetTrackUsage"},
    {"KaprelMovie", "Movie", "GetTrackDuration"},
    {"KaprelMovie", "Movie", "GetTrackOffset"},
    {"KaprelMovie", "Movie", "SetTrackOffset"},
    {"KaprelMovie", "Movie", "GetTrackLayer"},
    {"KaprelMovie", "Movie", "SetTrackLayer"},
    {"KaprelMovie", "Movie", "GetMovieTrackMediaType"},
    {"KaprelMovie", "Movie", "GetMediaCreationTime"},
    {"KaprelMovie", "Movie", "GetMediaModificationTime"},
    {"KaprelMovie", "Movie", "SetMediaTimeScale"},
    {"KaprelMovie", "Movie", "GetMediaDuration"},
    {"KaprelMovie", "Movie", "MediaGetEffectiveVolume"},
    {"KaprelMovie", "Movie", "MediaGSetVolume"},
    {"KaprelMovie", "Movie", "MediaGetSoundBass"},
    {"KaprelMovie", "Movie", "MediaSetSoundBass"},
    {"KaprelMovie", "Movie", "MediaGetSoundTreble"},
    {"KaprelMovie", "Movie", "MediaSetSoundTreble"},
    {"KaprelMovie", "Movie", "MediaGetSoundBalance"},
    {"KaprelMovie", "Movie", "MediaSetSoundBalance"},
};

}  // namespace

// Both parts have to match, so Position with an empty owner finds nothing although two classes
// have it. The first matching row wins.
std::string RegisteringLibrary(const std::string &owner, const std::string &name) {
    for (const KnownName &known : kKnownNames)
        if (SameName(owner, known.owner) && SameName(name, known.name)) return known.library;
    return {};
}

// The text starts with a space so that it can be put straight after a message, and the empty
// string leaves that message as it was.
std::string AbsentLibrariesNote(const std::string &owner, const std::string &name) {
    std::string library = RegisteringLibrary(owner, name);
    if (library.empty()) return {};
    // Once the library is loaded, its absence cannot be why the name is unknown, so there is
    // nothing to add.
    for (const rbhost::Library &loaded : rbhost::Libraries())
        if (loaded.name == library) return {};
    // A file that is there but not loaded was left out by choice; otherwise the missing file is
    // the reason.
    std::string why = LibraryIsThere(ToolFolder() + library + kSuffix)
                          ? "--library leaves it out"
                          : "there is no " + library + kSuffix + " beside kaprel-host";
#ifdef _WIN64
    // Replaces the reason found above, as advice about a missing file would not help where no such
    // build exists.
    if (library == "KaprelMovie")
        why = "there is none for 64-bit Windows, as QuickTime for Windows is 32-bit only; "
              "movie programs run in the Linux playground";
#endif
    return " (" + library + " is not loaded: " + why + ")";
}

namespace {

// Either separator makes the argument a path, on every platform.
bool ByName(const std::string &argument) { return argument.find_first_of("/\\") == std::string::npos; }

// A dot anywhere in a bare name counts as a suffix already given: on Windows KaprelText becomes
// KaprelText.dll, while KaprelText.dll stays as it is. A path is never completed.
std::string FileOf(const std::string &argument) {
    return ByName(argument) && argument.find('.') == std::string::npos ? argument + kSuffix : argument;
}

#ifdef _WIN32
// The bits of a Windows module (32 or 64) from its PE header; 0 for a file
// that is none.
int ModuleBits(const std::string &path) {
    // Binary mode matters, as text mode on Windows would translate line ends and stop at a Ctrl-Z
    // byte, shifting or cutting the header.
    std::FILE *f = OpenFile(path, "rb");
    if (!f) return 0;
    unsigned char header[4096] = {};
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    // The first 64 bytes are the DOS header, which holds the offset of the PE header in bytes 60
    // to 63, so a shorter file has no offset to read.
    if (n < 64 || header[0] != 'M' || header[1] != 'Z') return 0;
    // The offset is little-endian: bytes 80 00 00 00 in hexadecimal give 128. The top byte is
    // widened before its shift, which could otherwise run into the sign bit of an int.
    size_t pe = header[60] | header[61] << 8 | header[62] << 16 | static_cast<size_t>(header[63]) << 24;
    // Six bytes are needed from the offset on, four of signature and two of machine type. With
    // 4096 bytes read the largest offset accepted is 4090, whose last byte is 4095. The
    // subtraction cannot wrap, as n is at least 64 here.
    if (pe > n - 6 || header[pe] != 'P' || header[pe + 1] != 'E' || header[pe + 2] || header[pe + 3]) return 0;
    unsigned machine = header[pe + 4] | header[pe + 5] << 8;
    // 0x14C is x86 and 0x8664 is x64; any other machine gives 0, which LoadNamedLibrary takes as
    // unknown and leaves to the loader.
    return machine == 0x14C ? 32 : machine == 0x8664 ? 64 : 0;
}
#endif

}  // namespace

std::string NamedLibraryPath(const std::string &argument) {
    return ByName(argument) ? ToolFolder() + FileOf(argument) : argument;
}

// The checks run from the plainest mistake to the subtlest, and each returns with only the problem
// filled in; LoadPlugin is reached when none of them applies.
rbhost::LoadedLibrary LoadNamedLibrary(const std::string &argument) {
    rbhost::LoadedLibrary missing;
    bool byName = ByName(argument);
    std::string file = FileOf(argument);
    std::string path = NamedLibraryPath(argument);
    // Tested before existence, so that a folder gets its own message and not one about a missing
    // file.
    if (IsFolder(path)) {
        missing.problem = "it is a folder";
        return missing;
    }
    if (!LibraryIsThere(path)) {
#ifdef __wasi__
        missing.problem = "this kaprel-host holds KaprelText, KaprelSurface and KaprelMovie, linked in, and no " + file;
#else
        missing.problem = byName ? "there is no " + file + " beside kaprel-host (in " + ToolFolder() + ")"
                                 : "there is no such file";
#endif
        return missing;
    }
#ifdef _WIN32
    // The system would say only "Bad EXE format" (error 193).
    int bits = ModuleBits(path);
    // The size of a pointer tells this process's own bitness: 4 bytes make 32, 8 make 64.
    int ours = static_cast<int>(sizeof(void *) * 8);
    // A bitness of 0 passes, so that a file which is no readable module gets its message from
    // LoadPlugin.
    if (bits != 0 && bits != ours) {
        missing.problem = "it is a " + std::to_string(bits) + "-bit library and this playground is " +
                          std::to_string(ours) + "-bit; run it in the " + std::to_string(bits) +
                          "-bit playground, " + (bits == 32 ? "playground\\kaprel-host.exe" : "win64\\playground\\kaprel-host.exe") +
                          " in the Windows archive";
        return missing;
    }
#endif
    return rbhost::LoadPlugin(path);
}

}  // namespace lang
