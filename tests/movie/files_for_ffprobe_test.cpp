// Writes a saved and a flattened movie file through KaprelMovie, each with
// what its movie was, for ffprobe-check.sh: ffprobe, which no one here
// wrote, must read the same from the files. Both builds write them.
#include <cstdio>

#include "tests/support/movie_files.h"
#include "tests/support/pictures.h"

namespace {

intptr_t Call(uint32_t selector, std::initializer_list<intptr_t> args) { return kt::Dispatch(selector, args); }

std::string Seconds(intptr_t value, intptr_t scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", double(value) / double(scale));
    return text;
}

// What the movie is, as ffprobe -of flat prints it for the format's
// nb_streams and duration and each stream's codec_type, time_base and
// duration.
std::string Expected(QTMovie movie) {
    const intptr_t tracks = Call(kQTGetMovieTrackCount, {kt::Arg(movie)});
    std::string text = "format.nb_streams=" + std::to_string(tracks) + "\n";
    text += "format.duration=\"" +
            Seconds(Call(kQTGetMovieDuration, {kt::Arg(movie)}), Call(kQTGetMovieTimeScale, {kt::Arg(movie)})) + "\"\n";
    for (intptr_t i = 1; i <= tracks; ++i) {
        const intptr_t track = Call(kQTGetMovieIndTrack, {kt::Arg(movie), i});
        const intptr_t media = Call(kQTGetTrackMedia, {track});
        OSType type = 0;
        Call(kQTGetMediaHandlerDescription, {media, kt::Arg(&type), 0, 0});
        const intptr_t scale = Call(kQTGetMediaTimeScale, {media});
        const std::string stream = "streams.stream." + std::to_string(i - 1) + ".";
        text += stream + "codec_type=\"" + (type == kQTVideoMediaType ? "video" : type == kQTSoundMediaType ? "audio" : "data") + "\"\n";
        text += stream + "time_base=\"1/" + std::to_string(scale) + "\"\n";
        text += stream + "duration=\"" + Seconds(Call(kQTGetMediaDuration, {media}), scale) + "\"\n";
    }
    return text;
}

class FilesForFfprobe : public kt::HostTest {
protected:
    void SetUp() override {
        kt::QuickTime().Reset();
        kt::QuickTimeFiles().Reset();
        kt::Library("KaprelMovie");
        kt::CountPlatformObjects();
        kt::HostTest::SetUp();
    }
};

TEST_F(FilesForFfprobe, ASavedAndAFlattenedMovie) {
    const std::string folder = kt::ScratchFolder("ffprobe");
    // Two seconds of 32 x 24 frames at 600, and two and a half of sound at 22050.
    kt::TestMovie quickTimeMovie(600, QTRect{0, 0, 24, 32},
                                 {kt::VideoTrack(600, 20, 60, 1), kt::SoundTrack(22050, 55125)});
    kt::Owned movie = kt::MakeMovie(quickTimeMovie);
    const std::string expected = Expected(quickTimeMovie);
    ASSERT_EQ(expected.find("format.duration=\"2.500000\""), expected.find("format.duration")) << expected;
    const std::pair<const char *, const char *> files[] = {
        {"saved", "kpl_SaveAsMovie( m As Movie ) as Integer"},
        {"flattened", "kpl_FlattenMovieData( m As Movie ) as Integer"},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.first);
        kt::Owned item = kt::MakeFolderItem(folder + file.first + ".mov");
        ASSERT_EQ(kt::CallMember<int32_t>("FolderItem", file.second, item.as<void *>(), movie.as<void *>()), 0);
        kt::WriteFileBytes(folder + file.first + ".expected", expected);
    }
}

}  // namespace
