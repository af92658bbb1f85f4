// The order of QuickTime's calls in every member that makes more than one,
// as the member's steps give it, on both builds: each row's calls by name,
// as the stand-in QuickTime logged them. The FolderItem methods' calls are
// pinned where their files are checked.
#include <functional>
#include <map>

#include "tests/movie/members.h"

namespace {

using mt::kMovie;
using mt::kPlayer;
using mt::Member;

// Runs one member per table row against a newly built movie and compares the names of the calls it
// made, joined by spaces, with the row's string. The test prepares the stage and the scrap and
// clears the log before it runs the row's function, so only the member's own calls are left to
// read. Calls walks that log, and NameOf turns each entry into text through the two maps below.
// The macro makes key and text from one word, so that they cannot differ:
// KAPREL_NAME(GetMovieTime) gives {kQTGetMovieTime, "GetMovieTime"}.
#define KAPREL_NAME(call) {kQT##call, #call}
const std::map<uint32_t, const char *> kFunctionNames = {
    KAPREL_NAME(GetMovieTimeScale),  KAPREL_NAME(GetMovieTime),         KAPREL_NAME(SetMovieTimeValue),
    KAPREL_NAME(GetMovieDuration),   KAPREL_NAME(GetMovieTimeBase),     KAPREL_NAME(GetMoviePosterTime),
    KAPREL_NAME(SetMoviePosterTime), KAPREL_NAME(SetMovieSelection),    KAPREL_NAME(GetMovieBox),
    KAPREL_NAME(SetMovieBox),        KAPREL_NAME(GetMovieIndTrack),     KAPREL_NAME(GetMoviePict),
    KAPREL_NAME(PutMovieOnScrap),    KAPREL_NAME(NewMovieFromScrap),    KAPREL_NAME(DisposeMovie),
    KAPREL_NAME(GetMoviesError),     KAPREL_NAME(GetTrackVolume),       KAPREL_NAME(SetTrackVolume),
    KAPREL_NAME(GetTrackCreationTime), KAPREL_NAME(GetTrackModificationTime), KAPREL_NAME(GetTrackEnabled),
    KAPREL_NAME(SetTrackEnabled),    KAPREL_NAME(SetTrackUsage),        KAPREL_NAME(GetTrackDuration),
    KAPREL_NAME(GetTrackOffset),     KAPREL_NAME(SetTrackOffset),       KAPREL_NAME(GetTrackLayer),
    KAPREL_NAME(SetTrackLayer),      KAPREL_NAME(GetTrackMedia),        KAPREL_NAME(GetMediaCreationTime),
    KAPREL_NAME(GetMediaModificationTime), KAPREL_NAME(GetMediaTimeScale), KAPREL_NAME(GetMediaDuration),
    KAPREL_NAME(GetMediaHandlerDescription), KAPREL_NAME(GetMediaHandler), KAPREL_NAME(OffsetRect),
    KAPREL_NAME(GetDIBFromPICT),     KAPREL_NAME(KillPicture),
};
// Component calls are logged under the one selector kQTCallComponent and are told apart by
// componentSelector. They have a map of their own because the two kinds of number are separate: a
// value that means a function in one map may mean a component call in the other.
const std::map<uint32_t, const char *> kComponentNames = {
    KAPREL_NAME(MediaGSetVolume),    KAPREL_NAME(MediaGetEffectiveVolume), KAPREL_NAME(MediaGetSoundBalance),
    KAPREL_NAME(MediaSetSoundBalance), KAPREL_NAME(MediaGetSoundBassAndTreble),
    KAPREL_NAME(MediaSetSoundBassAndTreble), KAPREL_NAME(MCDoAction), KAPREL_NAME(MCGetIndMovie),
    KAPREL_NAME(MCMovieChanged),     KAPREL_NAME(MCCut),                KAPREL_NAME(MCCopy),
    KAPREL_NAME(MCPaste),
};
#undef KAPREL_NAME

// A call that has no name here comes out as "selector " and its number instead of being left out,
// so an unexpected call makes the row's comparison fail and tells which number to look up. A new
// row whose member makes such a call needs the name added to the right map.
std::string NameOf(const QTStandInCall &call) {
    // This flag picks the map and the key together. Looked up by its plain selector, a component
    // call would give the same number whichever action it asked for.
    const bool component = call.selector == kQTCallComponent;
    const auto &names = component ? kComponentNames : kFunctionNames;
    auto it = names.find(component ? call.componentSelector : call.selector);
    return it != names.end() ? it->second : "selector " + std::to_string(component ? call.componentSelector : call.selector);
}

// Reads the log through the base fixture's qt. The text depends on when the log was last cleared,
// so a test clears it right before the call it wants to see.
class CallOrderTest : public mt::MembersTest {
protected:
    // The calls since the log was cleared, by name.
    std::string Calls() {
        std::string names;
        // The space goes before each name but the first, so two entries give "GetMovieTime
        // GetMovieTimeScale" with none at either end, and an empty log gives an empty string. The
        // rows' strings must be spaced in the same way, as the whole text is compared.
        for (int32_t i = 0; i < qt->LogSize(); ++i) names += (i ? " " : "") + NameOf(*qt->LogEntry(i));
        return names;
    }
};

// Ten frames of 60 units at 600 as track 1, a second of sound as track 2;
// editing on and frames 2 to 4 selected, for the edits.
struct Row {
    // A label for the failure trace only; nothing is looked up by it. It can therefore carry a
    // suffix such as " =" or "As Integer" to tell a setter from its getter, or two overloads from
    // each other.
    const char *member;
    // Runs the member on the stage and drops the result. Where the result is a picture or a
    // string, the function holds it in a kt::Owned, so that the reference is given up before the
    // stage goes.
    std::function<void(const mt::Stage &)> call;
    // The full sequence, not a subset: a call too many, one missing or two swapped fail the row
    // alike.
    const char *calls;
};

// For members that take a track number and return an Integer. The result is dropped, since the
// rows are about the calls made; the template argument must still agree with the result type in
// the declaration.
void Int(const mt::Stage &s, const char *declaration, int32_t track) {
    Member<int32_t>(kMovie, declaration, s.hostMovie.get(), track);
}
// For setters that take a track number and one value. The value is 1 for all of them, as only the
// order of the calls is compared.
void Set(const mt::Stage &s, const char *declaration, int32_t track) {
    Member<void>(kMovie, declaration, s.hostMovie.get(), track, int32_t(1));
}
const char *const kPlayerSelection = "mcSetSelectionRange( start as double, duration as double )";

// The rows about media volume, bass, treble and balance use track 2, the sound track, as their
// calls go to a sound media handler; the other rows with a track number use track 1. The setters
// for bass and treble are expected to read the pair before they write it, since one call sets both
// values and the other one has to be kept.
const Row kRows[] = {
    {"Movie.Position", [](const mt::Stage &s) { mt::GetDouble(kMovie, "Position", s.hostMovie.get()); },
     "GetMovieTime GetMovieTimeScale"},
    {"Movie.Position =", [](const mt::Stage &s) { mt::SetDouble(kMovie, "Position", s.hostMovie.get(), 0.5); },
     "GetMovieTimeScale GetMovieDuration SetMovieTimeValue"},
    {"Movie.Duration", [](const mt::Stage &s) { mt::GetDouble(kMovie, "Duration", s.hostMovie.get()); },
     "GetMovieDuration GetMovieTimeScale"},
    {"Movie.EOF", [](const mt::Stage &s) { mt::GetBoolean(kMovie, "EOF", s.hostMovie.get()); },
     "GetMovieTime GetMovieDuration"},
    {"GetMoviePosterTime", [](const mt::Stage &s) { Member<double>(kMovie, "GetMoviePosterTime as double", s.hostMovie.get()); },
     "GetMoviePosterTime GetMovieTimeScale"},
    {"SetMoviePosterTime",
     [](const mt::Stage &s) { Member<void>(kMovie, "SetMoviePosterTime( poster as double )", s.hostMovie.get(), 0.5); },
     "GetMovieTimeScale SetMoviePosterTime"},
    {"SetMovieSelection",
     [](const mt::Stage &s) {
         // At 600 units a second this asks for a start of 60 and a duration of 120, which lies
         // inside the movie's 600 units.
         Member<void>(kMovie, "SetMovieSelection(start as double, duration as double)", s.hostMovie.get(), 0.1, 0.2);
     },
     "GetMovieTimeScale GetMovieDuration SetMovieSelection"},
    {"GetMoviePict",
     [](const mt::Stage &s) { kt::Owned p(Member<void *>(kMovie, "GetMoviePict( t as double ) as Picture", s.hostMovie.get(), 0.5)); },
     "GetMovieTimeScale GetMovieDuration GetMoviePict GetDIBFromPICT KillPicture"},

    {"GetTrackVolume", [](const mt::Stage &s) { Int(s, "GetTrackVolume(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackVolume"},
    {"SetTrackVolume", [](const mt::Stage &s) { Set(s, "SetTrackVolume( track As Integer, volume As Integer)", 1); },
     "GetMovieIndTrack SetTrackVolume"},
    {"GetTrackCreationTime",
     [](const mt::Stage &s) { Member<double>(kMovie, "GetTrackCreationTime(track As Integer) As Double", s.hostMovie.get(), int32_t(1)); },
     "GetMovieIndTrack GetTrackCreationTime"},
    {"GetTrackModificationTime",
     [](const mt::Stage &s) {
         Member<double>(kMovie, "GetTrackModificationTime(track As Integer) As Double", s.hostMovie.get(), int32_t(1));
     },
     "GetMovieIndTrack GetTrackModificationTime"},
    {"GetTrackEnabled As Boolean",
     [](const mt::Stage &s) { Member<uint8_t>(kMovie, "GetTrackEnabled(track As Integer) As Boolean", s.hostMovie.get(), int32_t(1)); },
     "GetMovieIndTrack GetTrackEnabled"},
    {"SetTrackEnabled", [](const mt::Stage &s) { Set(s, "SetTrackEnabled( track As Integer, b As Boolean)", 1); },
     "GetMovieIndTrack SetTrackEnabled"},
    {"GetTrackEnabled As Integer", [](const mt::Stage &s) { Int(s, "GetTrackEnabled(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackEnabled"},
    {"SetTrackUsage", [](const mt::Stage &s) { Set(s, "SetTrackUsage( track As Integer, Usage As Integer)", 1); },
     "GetMovieIndTrack SetTrackUsage"},
    {"GetTrackDuration", [](const mt::Stage &s) { Int(s, "GetTrackDuration(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackDuration"},
    {"GetTrackOffset", [](const mt::Stage &s) { Int(s, "GetTrackOffset(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackOffset"},
    {"SetTrackOffset", [](const mt::Stage &s) { Set(s, "SetTrackOffset( track As Integer, Offset As Integer)", 1); },
     "GetMovieIndTrack SetTrackOffset"},
    {"GetTrackLayer", [](const mt::Stage &s) { Int(s, "GetTrackLayer(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackLayer"},
    {"SetTrackLayer", [](const mt::Stage &s) { Set(s, "SetTrackLayer( track As Integer, Layer As Integer)", 1); },
     "GetMovieIndTrack SetTrackLayer"},
    {"GetMovieTrackMediaType",
     [](const mt::Stage &s) {
         // The member returns a String that belongs to the caller, so it is held until the end of
         // the function and then released.
         kt::Owned type(Member<void *>(kMovie, "GetMovieTrackMediaType(track As Integer) As String", s.hostMovie.get(), int32_t(1)));
     },
     "GetMovieIndTrack GetTrackMedia GetMediaHandlerDescription"},
    {"GetMediaCreationTime",
     [](const mt::Stage &s) { Member<double>(kMovie, "GetMediaCreationTime(track As Integer) As Double", s.hostMovie.get(), int32_t(1)); },
     "GetMovieIndTrack GetTrackMedia GetMediaCreationTime"},
    {"GetMediaModificationTime",
     [](const mt::Stage &s) {
         // One call more than GetTrackModificationTime above needs: the media is reached through
         // its track, so GetTrackMedia comes between the two.
         Member<double>(kMovie, "GetMediaModificationTime(track As Integer) As Double", s.hostMovie.get(), int32_t(1));
     },
     "GetMovieIndTrack GetTrackMedia GetMediaModificationTime"},
    {"SetMediaTimeScale", [](const mt::Stage &s) { Int(s, "SetMediaTimeScale(track As Integer) As Integer", 1); },
     "GetMovieIndTrack GetTrackMedia GetMediaTimeScale"},
    {"GetMediaDuration",
     [](const mt::Stage &s) { Member<double>(kMovie, "GetMediaDuration(track As Integer) As Double", s.hostMovie.get(), int32_t(1)); },
     "GetMovieIndTrack GetTrackMedia GetMediaTimeScale GetMediaDuration"},
    {"MediaGetEffectiveVolume", [](const mt::Stage &s) { Int(s, "MediaGetEffectiveVolume(track As Integer) As Integer", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetEffectiveVolume"},
    {"MediaGSetVolume", [](const mt::Stage &s) { Set(s, "MediaGSetVolume( track As Integer, volume As Integer)", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGSetVolume"},
    {"MediaGetSoundBass", [](const mt::Stage &s) { Int(s, "MediaGetSoundBass(track As Integer) As Integer", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetSoundBassAndTreble"},
    {"MediaSetSoundBass", [](const mt::Stage &s) { Set(s, "MediaSetSoundBass( track As Integer, bass As Integer)", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetSoundBassAndTreble MediaSetSoundBassAndTreble"},
    {"MediaGetSoundTreble", [](const mt::Stage &s) { Int(s, "MediaGetSoundTreble(track As Integer) As Integer", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetSoundBassAndTreble"},
    {"MediaSetSoundTreble", [](const mt::Stage &s) { Set(s, "MediaSetSoundTreble( track As Integer, bass As Integer)", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetSoundBassAndTreble MediaSetSoundBassAndTreble"},
    {"MediaGetSoundBalance", [](const mt::Stage &s) { Int(s, "MediaGetSoundBalance(track As Integer) As Integer", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaGetSoundBalance"},
    {"MediaSetSoundBalance", [](const mt::Stage &s) { Set(s, "MediaSetSoundBalance( track As Integer, balance As Integer)", 2); },
     "GetMovieIndTrack GetTrackMedia GetMediaHandler MediaSetSoundBalance"},

    {"MoviePlayer.Position =", [](const mt::Stage &s) { mt::SetDouble(kPlayer, "Position", s.player.get(), 0.5); },
     "MCGetIndMovie GetMovieTimeScale GetMovieTimeBase MCDoAction"},
    {"mcMovieChenged", [](const mt::Stage &s) { Member<void>(kPlayer, "mcMovieChenged", s.player.get()); },
     "MCGetIndMovie MCMovieChanged"},
    {"mcSetSelectionRange", [](const mt::Stage &s) { Member<void>(kPlayer, kPlayerSelection, s.player.get(), 0.1, 0.2); },
     "MCGetIndMovie GetMovieTimeScale GetMovieTimeBase MCDoAction GetMovieDuration GetMovieTimeBase MCDoAction"},
    {"mcCut", [](const mt::Stage &s) { Member<void>(kPlayer, "mcCut( flag as integer )", s.player.get(), int32_t(0)); },
     "MCCut PutMovieOnScrap DisposeMovie MCGetIndMovie GetMovieTime SetMovieSelection MCMovieChanged"},
    {"mcCopy", [](const mt::Stage &s) { Member<void>(kPlayer, "mcCopy( flag as integer )", s.player.get(), int32_t(0)); },
     "MCCopy PutMovieOnScrap DisposeMovie"},
    {"mcPaste", [](const mt::Stage &s) { Member<void>(kPlayer, "mcPaste( flag as integer )", s.player.get(), int32_t(0)); },
     "MCGetIndMovie NewMovieFromScrap GetMoviesError GetMovieBox OffsetRect SetMovieBox MCPaste DisposeMovie"},
    {"GetMovieCurrentPicture",
     [](const mt::Stage &s) { kt::Owned p(Member<void *>(kPlayer, "GetMovieCurrentPicture as Picture", s.player.get())); },
     "MCGetIndMovie GetMovieTime GetMoviePict GetDIBFromPICT KillPicture"},
};

// Rows do not depend on each other, and a mismatch is an EXPECT, so one failing row does not hide
// those after it.
TEST_F(CallOrderTest, EveryMemberMakesItsQuickTimeCallsInTheOrderOfItsSteps) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.member);
        // Built anew for each row, since some members cut, paste or move tracks and would change
        // what the next row starts from. Both tracks last 600 units: 10 frames x 60, and 600
        // samples at 600.
        mt::Stage stage(600, mt::kBox, {kt::VideoTrack(600, 10, 60, 10), kt::SoundTrack(600, 600)});
        {
            // mcPaste takes a movie from the scrap, so a movie of one frame is put there for each
            // row. The inner block ends this movie's life before the log is cleared, so that
            // nothing its end calls can show up in the row.
            kt::TestMovie scrap(600, mt::kBox, {kt::VideoTrack(600, 1, 60, 50)});
            kt::Dispatch(kQTPutMovieOnScrap, {kt::Arg(scrap.get()), 0});
        }
        // Set on the controller before the row runs, as the cut, copy and paste rows edit through
        // it.
        qt->Set(stage.controller, kQTFieldEditing, 1);
        // Start 120 and duration 180 reach to 300, which at 60 units a frame covers frames 2, 3
        // and 4 counted from 0.
        kt::Dispatch(kQTSetMovieSelection, {kt::Arg(stage.movie.get()), 120, 180});
        // Has to stay the last step before the row's call: the stage, the scrap and the selection
        // have made QuickTime calls of their own.
        qt->ClearLog();
        row.call(stage);
        // Read while the stage is still alive; what its end disposes of is logged after the
        // comparison and is cleared in the next round.
        EXPECT_EQ(Calls(), row.calls);
    }
}

}  // namespace
