// KaprelMovie's interface: the FolderItem, MoviePlayer and Movie
// extensions, then the global method.
#include "host/plugin_entry.h"
#include "host/records.h"
#include "host/services.h"
#include "movie/folder_item.h"
#include "movie/movie_members.h"
#include "movie/movie_system.h"
#include "movie/player.h"
#include "movie/tracks.h"

// Defines the constant that the host headers declare. The qualified name ties it to that
// declaration, so a mismatch in name or type fails to compile.
const int32_t host::kPluginInterfaceVersion = 5;

namespace {

// Each row joins a routine to the declaration that user code sees. The declaration is plain text,
// so the compiler cannot compare the two: parameters and result must be kept in step by hand. The
// routine also takes the extended object first, which the text leaves out.
MethodDefinition folderItemMethods[] = {
    KAPREL_METHOD(movie::SaveAsMovie, "kpl_SaveAsMovie( m As Movie ) as Integer"),
    KAPREL_METHOD(movie::UpdateMovieResource, "kpl_UpdateMovieResource( m As Movie ) as Integer"),
    KAPREL_METHOD(movie::FlattenMovieData, "kpl_FlattenMovieData( m As Movie ) as Integer"),
};

// The fields are filled by position, so their order must follow ClassDefinition. The name picks
// the host class to extend; nullptr and 0 stand for no properties. The method count is taken from
// the table, so a new row needs no change here.
ClassDefinition folderItemExtension = {
    kClassDefinitionVersion, "FolderItem", 0, 0, 0, {0, 0}, nullptr, 0, folderItemMethods, KAPREL_COUNT(folderItemMethods), {},
};

// Each row has a name, a type, a getter and a setter. The accessors have an extra int32_t after
// the player, which they ignore, and the setter takes the new value last. Position is a double on
// both sides, while the two flags return RBBoolean and take RBBooleanArg.
PropertyDefinition moviePlayerProperties[] = {
    KAPREL_PROPERTY("Position", "Double", movie::PlayerPosition, movie::SetPlayerPosition),
    KAPREL_PROPERTY("Looping", "Boolean", movie::PlayerLooping, movie::SetPlayerLooping),
    KAPREL_PROPERTY("Palindrome", "Boolean", movie::PlayerPalindrome, movie::SetPlayerPalindrome),
};

// The text in quotes is the public interface: user code calls these names as spelled here, so
// altering one breaks projects that use it, while the C++ routine can be renamed freely. For
// example, "mcSetVolume( vol as integer )" is served by McSetVolume(player, volume), where the
// player comes from the object the method is called on. A MemoryBlock parameter can arrive as nil,
// which McDoAction checks for itself.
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

// Has both tables, each followed by its own count. The pairs must stay together, since a count
// taken from the other table would make the host read too few rows or run past the end.
ClassDefinition moviePlayerExtension = {
    kClassDefinitionVersion, "MoviePlayer", 0, 0, 0, {0, 0},
    moviePlayerProperties, KAPREL_COUNT(moviePlayerProperties), moviePlayerMethods, KAPREL_COUNT(moviePlayerMethods), {},
};

// Stands in the setter's place of a property row that has no routine for writing. The name keeps
// such rows from looking as if a setter had been forgotten.
void *const kReadOnly = nullptr;

// Position can be read and written. Duration and EOF have a getter alone, so user code can read
// them but has no routine to assign them through.
PropertyDefinition movieProperties[] = {
    KAPREL_PROPERTY("Position", "Double", movie::MoviePosition, movie::SetMoviePosition),
    KAPREL_PROPERTY("Duration", "Double", movie::MovieDuration, kReadOnly),
    KAPREL_PROPERTY("EOF", "Boolean", movie::MovieEOF, kReadOnly),
};

// Two pairs of rows share their routines: GetMovieVolume is the preferred
// volume, and so is SetMovieVolume.
MethodDefinition movieMethods[] = {
    KAPREL_METHOD(movie::GetMovieCreationTime, "GetMovieCreationTime As Double"),
    KAPREL_METHOD(movie::GetMovieModificationTime, "GetMovieModificationTime As Double"),
    KAPREL_METHOD(movie::GoToBeginningOfMovie, "GoToBeginningOfMovie"),
    KAPREL_METHOD(movie::GoToEndOfMovie, "GoToEndOfMovie"),
    KAPREL_METHOD(movie::GetMoviePosterTime, "GetMoviePosterTime as double"),
    KAPREL_METHOD(movie::SetMoviePosterTime, "SetMoviePosterTime( poster as double )"),
    KAPREL_METHOD(movie::SetMovieSelection, "SetMovieSelection(start as double, duration as double)"),
    KAPREL_METHOD(movie::GetMovieRate, "GetMovieRate as double"),
    KAPREL_METHOD(movie::SetMovieRate, "SetMovieRate(rate as double)"),
    KAPREL_METHOD(movie::GetMoviePreferredRate, "GetMoviePreferredRate as double"),
    KAPREL_METHOD(movie::SetMoviePreferredRate, "SetMoviePreferredRate(rate as double)"),
    KAPREL_METHOD(movie::SetMovieBox,
                  "SetMovieBox( left as integer, top as integer, widht as integer, height as integer )"),
    KAPREL_METHOD(movie::GetMoviePict, "GetMoviePict( t as double ) as Picture"),
    KAPREL_METHOD(movie::PutMovieOnScrap, "PutMovieOnScrap( flag as integer ) as integer"),
    KAPREL_METHOD(movie::GetMoviePreferredVolume, "GetMoviePreferredVolume As Integer"),
    KAPREL_METHOD(movie::SetMoviePreferredVolume, "SetMoviePreferredVolume( volume As Integer)"),
    KAPREL_METHOD(movie::GetMoviePreferredVolume, "GetMovieVolume As Integer"),
    KAPREL_METHOD(movie::SetMoviePreferredVolume, "SetMovieVolume( volume As Integer)"),
    KAPREL_METHOD(movie::GetMovieTrackCount, "GetMovieTrackCount As Integer"),
    KAPREL_METHOD(movie::GetTrackVolume, "GetTrackVolume(track As Integer) As Integer"),
    KAPREL_METHOD(movie::SetTrackVolume, "SetTrackVolume( track As Integer, volume As Integer)"),
    KAPREL_METHOD(movie::GetTrackCreationTime, "GetTrackCreationTime(track As Integer) As Double"),
    KAPREL_METHOD(movie::GetTrackModificationTime, "GetTrackModificationTime(track As Integer) As Double"),
    KAPREL_METHOD(movie::GetTrackEnabled, "GetTrackEnabled(track As Integer) As Boolean"),
    KAPREL_METHOD(movie::SetTrackEnabled, "SetTrackEnabled( track As Integer, b As Boolean)"),
    KAPREL_METHOD(movie::GetTrackEnabledInteger, "GetTrackEnabled(track As Integer) As Integer"),
    KAPREL_METHOD(movie::SetTrackUsage, "SetTrackUsage( track As Integer, Usage As Integer)"),
    KAPREL_METHOD(movie::GetTrackDuration, "GetTrackDuration(track As Integer) As Integer"),
    KAPREL_METHOD(movie::GetTrackOffset, "GetTrackOffset(track As Integer) As Integer"),
    KAPREL_METHOD(movie::SetTrackOffset, "SetTrackOffset( track As Integer, Offset As Integer)"),
    KAPREL_METHOD(movie::GetTrackLayer, "GetTrackLayer(track As Integer) As Integer"),
    KAPREL_METHOD(movie::SetTrackLayer, "SetTrackLayer( track As Integer, Layer As Integer)"),
    KAPREL_METHOD(movie::GetMovieTrackMediaType, "GetMovieTrackMediaType(track As Integer) As String"),
    KAPREL_METHOD(movie::GetMediaCreationTime, "GetMediaCreationTime(track As Integer) As Double"),
    KAPREL_METHOD(movie::GetMediaModificationTime, "GetMediaModificationTime(track As Integer) As Double"),
    KAPREL_METHOD(movie::SetMediaTimeScale, "SetMediaTimeScale(track As Integer) As Integer"),
    KAPREL_METHOD(movie::GetMediaDuration, "GetMediaDuration(track As Integer) As Double"),
    KAPREL_METHOD(movie::MediaGetEffectiveVolume, "MediaGetEffectiveVolume(track As Integer) As Integer"),
    KAPREL_METHOD(movie::MediaGSetVolume, "MediaGSetVolume( track As Integer, volume As Integer)"),
    KAPREL_METHOD(movie::MediaGetSoundBass, "MediaGetSoundBass(track As Integer) As Integer"),
    KAPREL_METHOD(movie::MediaSetSoundBass, "MediaSetSoundBass( track As Integer, bass As Integer)"),
    KAPREL_METHOD(movie::MediaGetSoundTreble, "MediaGetSoundTreble(track As Integer) As Integer"),
    KAPREL_METHOD(movie::MediaSetSoundTreble, "MediaSetSoundTreble( track As Integer, bass As Integer)"),
    KAPREL_METHOD(movie::MediaGetSoundBalance, "MediaGetSoundBalance(track As Integer) As Integer"),
    KAPREL_METHOD(movie::MediaSetSoundBalance, "MediaSetSoundBalance( track As Integer, balance As Integer)"),
};

// Joins the Movie tables in the same layout as the player's. Track methods in them take a track
// number and not an object, because tracks have no class of their own here. GetTrackEnabled has
// two rows that differ in result type, Boolean and Integer, and each needs its own routine because
// the results differ in C++ too.
ClassDefinition movieExtension = {
    kClassDefinitionVersion, "Movie", 0, 0, 0, {0, 0},
    movieProperties, KAPREL_COUNT(movieProperties), movieMethods, KAPREL_COUNT(movieMethods), {},
};

// Belongs to no class, so its routine gets no object in front of its parameters, and user code
// calls it by name alone. The kpl_ prefix is part of that name.
MethodDefinition globalMethods[] = {
    KAPREL_METHOD(movie::EnterMovies, "kpl_REALenterMovies as Integer"),
};

}  // namespace

// The place where the tables above reach the host; a definition or method not registered here
// stays unknown to user code. A new class extension needs its own call, while a new row in an
// existing table is picked up through its count.
void host::PluginEntry() {
    // The host is given the address of the definition, which in turn points to its tables. All of
    // them are static, so they stay valid after this function returns.
    host::PluginRegisterClassExtension(&folderItemExtension);
    host::PluginRegisterClassExtension(&moviePlayerExtension);
    host::PluginRegisterClassExtension(&movieExtension);
    // Goes by reference so that the address passed is that of the table's own row. A copy in the
    // loop variable would be gone after each pass, leaving the host with a dangling pointer if it
    // kept it.
    for (MethodDefinition &method : globalMethods) host::PluginRegisterMethod(&method);
}
