// The tour's programs, run as the tour runs them, with a few results each
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/harness.h"
#include "tests/support/surface_declarations.h"
#include "tests/tools/tool_runner.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/image_files.h"

namespace {

// Runs examples/NAME from the top of the tree (the tests' working folder),
// writing into a folder of the build; the files it is to write are removed
// first, so that what is checked is this run's.
kt::ToolRun RunExample(const std::string &name, const std::vector<std::string> &writes = {}) {
    for (const std::string &file : writes) std::remove((kt::TestOutFolder() + "/" + file).c_str());
    kt::ToolRun run = kt::RunTool({"run", "examples/" + name, kt::TestOutFolder()});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run;
}

void ExpectLine(const kt::ToolRun &run, const std::string &line) {
    std::vector<std::string> lines = kt::Lines(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "no line \"" << line << "\" in\n" << run.out;
}

// For lines that end in a number not worked out by hand (a file's length).
void ExpectLineStarting(const kt::ToolRun &run, const std::string &start) {
    std::vector<std::string> lines = kt::Lines(run.out);
    bool found = std::any_of(lines.begin(), lines.end(),
                             [&](const std::string &line) { return line.compare(0, start.size(), start) == 0; });
    EXPECT_TRUE(found) << "no line starting \"" << start << "\" in\n" << run.out;
}

// The sample, 吾輩は猫である。名前はまだ無い。ｶﾀｶﾅとABC、表示も。 in Shift-JIS:
// 8C E1 | 94 79 | 82 CD | 94 4C | ... 16 two-byte characters, then
// B6 C0 B6 C5 (ｶﾀｶﾅ) at bytes 33 to 36, 82 C6, 41 42 43 at 39 to 41,
// 81 41 | 95 5C | 8E A6 | 82 E0 | 81 42 ending at byte 51.
TEST(Examples, TextTakesShiftJisSubstrings) {
    kt::ToolRun run = RunExample("text.rbs");
    ExpectLine(run, "sample: 51 bytes");
    ExpectLine(run, "characters: 29");
    ExpectLine(run, "kpl_LenMid(sample, 4, 1)   = 94 4C   (猫)");
    ExpectLine(run, "kpl_LenMidB(sample, 8, 2)  = 4C 82   (a cut through 猫)");
    ExpectLine(run, "kpl_LenMid(sample, 17, 4)  = B6 C0 B6 C5   (ｶﾀｶﾅ, one byte each)");
    ExpectLine(run, "kpl_LenMid(sample, 22, 3)  = ABC");
    ExpectLine(run, "kpl_Mid(sample, 26)        = 95 5C 8E A6 82 E0 81 42   (表示も。)");
    ExpectLine(run, "kpl_MidB(sample, 51)       = 42");
    ExpectLine(run, "kpl_Mid(sample, 30)        = \"\"   (past the last character)");
    ExpectLine(run, "character starts: 1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33 34 35 36 37 39 40 41 42 44 46 48 50 ");
    // Shift-JIS made from a literal, cut, and shown in UTF-8 again.
    ExpectLine(run, "日本語テキスト in Shift-JIS: 93 FA 96 7B 8C EA 83 65 83 4C 83 58 83 67");
    ExpectLine(run, "kpl_Mid(japanese, 4)       = テキスト");
    ExpectLine(run, "kpl_LenMid(japanese, 2, 2) = 本語");
    ExpectLine(run, "the sample in UTF-8: 吾輩は猫である。名前はまだ無い。ｶﾀｶﾅとABC、表示も。");
    ExpectLine(run, "～ 〜 é in Shift-JIS: 81 60 20 3F 20 3F");
}

// The pixel at (x, y) of a picture the tour wrote, 0x00RRGGBB; checks its size.
uint32_t WrittenPixel(const std::string &name, int32_t width, int32_t height, int32_t x, int32_t y) {
    std::string bytes, problem;
    lang::Image image;
    std::string path = kt::TestOutFolder() + "/" + name;
    if (!lang::ReadBytes(path, bytes, problem) || !lang::DecodeImage(bytes, image, problem)) {
        ADD_FAILURE() << path << ": " << problem;
        return 0;
    }
    EXPECT_EQ(image.width, width) << name;
    EXPECT_EQ(image.height, height) << name;
    if (x >= image.width || y >= image.height) return 0;
    return image.pixels[static_cast<size_t>(y * image.width + x)];
}

// A picture the tour writes, its size and one pixel worked out by hand.
struct WrittenPicture {
    std::string name;
    int32_t width, height, x, y;
    uint32_t pixel;  // 0x00RRGGBB
};

std::vector<std::string> NamesOf(const std::vector<WrittenPicture> &pictures) {
    std::vector<std::string> names;
    for (const WrittenPicture &p : pictures) names.push_back(p.name);
    return names;
}

void ExpectPictures(const std::vector<WrittenPicture> &pictures) {
    for (const WrittenPicture &p : pictures)
        EXPECT_EQ(WrittenPixel(p.name, p.width, p.height, p.x, p.y), p.pixel) << p.name << " at " << p.x << ", " << p.y;
}

// The declarations of a library's interface that it does not register.
std::string Missing(const std::string &library, const std::string &className,
                    const std::vector<std::string> &declarations) {
    kt::Library(library);
    std::string missing;
    for (const std::string &d : declarations) {
        bool found = className.empty() ? rbhost::FindGlobal(d) != nullptr : rbhost::FindMember(className, d) != nullptr;
        if (!found) missing += "\n  " + d;
    }
    return missing;
}

const std::vector<std::string> kSurfaceGlobals(std::begin(st::kGlobalMethods), std::end(st::kGlobalMethods));
const std::vector<std::string> kSurfacePictureMethods(std::begin(st::kPictureMethods), std::end(st::kPictureMethods));

// The scene is 8 x 6, pixel (x, y) = (32x, 40y, 50 left of x = 4, else 200);
// the mask black left of x = 4, white from there. For example:
// - between pixels, (3.5, 2): red (96 + 128) / 2 = 112, green 80, blue
//   (50 + 200) / 2 = 125; at (3.25, 2.5) the four around it weigh 0.375,
//   0.125, 0.375 and 0.125: red 104, green 100, blue 87.5 truncated;
// - the region from (2, 1), 4 x 3 at twice the size, is 8 x 6 and its pixel
//   (3, 1) samples (3.5, 1.5): red 112, green 60, blue 125;
// - BGR over the scene at half opacity, at (1, 2): scene (32, 80, 50) and
//   BGR (50, 80, 32) give (41, 80, 41);
// - white through the mask at half, at (0, 0): (255 - d) x 0.5 + d over
//   (0, 0, 50) gives (127, 127, 152);
// - under the mask the red histogram counts the left four columns, 6 each.
TEST(Examples, SurfaceWorksOnPictures) {
    std::string missing = Missing("KaprelSurface", "", kSurfaceGlobals) +
                          Missing("KaprelSurface", "Picture", kSurfacePictureMethods);
    ASSERT_EQ(missing, "") << "KaprelSurface does not register:" << missing;
    const std::vector<WrittenPicture> pictures = {
        {"surface-scene.png", 8, 6, 3, 2, 0x605032},
        {"surface-mask.png", 8, 6, 4, 0, 0xFFFFFF},
        {"surface-plane-green-grey.png", 8, 6, 3, 2, 0x505050},
        {"surface-plane-red-grey.png", 8, 6, 3, 2, 0x606060},
        {"surface-plane-blue-grey.png", 8, 6, 3, 2, 0x323232},
        {"surface-order-120.png", 8, 6, 3, 2, 0x503260},
        {"surface-line.png", 14, 1, 13, 0, 0xD000C8},
        {"surface-region.png", 8, 6, 3, 1, 0x703C7D},
        {"surface-blend-half.png", 8, 6, 1, 2, 0x295029},
        {"surface-blend-masked.png", 8, 6, 1, 2, 0x325020},
        {"surface-blend-white-masked-half.png", 8, 6, 0, 0, 0x7F7F98},
    };
    kt::ToolRun run = RunExample("surface.rbs", NamesOf(pictures));
    ExpectLine(run, "scene 8 x 6, pixel (3, 2) = &h00605032");
    ExpectLine(run, "red plane (3, 2) = &h00600000, green as grey (3, 2) = &h00505050");
    ExpectLine(run, "blue plane block: 144 bytes, (0, 0) = 50, (4, 0) = 200, (0, 1) = 50");
    ExpectLine(run, "(3, 2): no green &h00600032, BGR &h00325060, order 1 2 0 &h00503260");
    ExpectLine(run, "kpl_GetPixel(3.5, 2.0) = &h0070507D, kpl_GetPixel(0.25, 0) = &h00080032");
    ExpectLine(run, "kpl_GetPixel(3.25, 2.5) = &h00686457");
    ExpectLine(run, "red along the top row: 0 16 32 48 64 80 96 112 128 144 160 176 192 208 ");
    ExpectLine(run, "line picture 14 x 1, pixel 7 = &h0070007D, pixel 13 = &h00D000C8");
    ExpectLine(run, "region 8 x 6: (0, 0) = &h00402832, (1, 0) = &h00502832, (3, 1) = &h00703C7D, (7, 5) = &h00B08CC8");
    ExpectLine(run, "half opacity (1, 2) = &h00295029, (6, 0) = &h00C400C4");
    ExpectLine(run, "through the mask (1, 2) = &h00325020, (6, 0) = &h00C000C8");
    ExpectLine(run, "white through the mask at half (0, 0) = &h007F7F98, (6, 0) = &h00C000C8");
    ExpectLine(run, "red histogram under the mask: 0: 6, 32: 6, 64: 6, 96: 6, 128: 0, total 24");

    ExpectPictures(pictures);
}

// The bytes of a file the tour wrote; "" when it is missing.
std::string WrittenFile(const std::string &name) {
    std::string bytes, problem;
    if (!lang::ReadBytes(kt::TestOutFolder() + "/" + name, bytes, problem)) ADD_FAILURE() << name << ": " << problem;
    return bytes;
}

// The movie: time scale 600, box 160 x 120; track 1 video of 10 s at media
// scale 10, frame n (at n / 10 s) tagged n and drawn with red n, green x,
// blue y; track 2 sound of 9.5 s at 22050. For example:
// - the sound is 5700 units long; offset by 900 it ends at 6600 units, 11 s;
// - the effective sound volume is 128 x 192 / 256 = 96;
// - the frame at 3.25 s is 32, at 9.85 s 98, at 60 s the last, 99;
// - the player at 4 s, 10 frames on and 2 back, is at 4.8 s and shows frame
//   48, &h30;
// - the controller with editing on, looping, a sound track and a selection
//   has &h200 + &h80 + &h20 and clear, copy, cut &h16: &h2B6;
// - the frames every 2.5 s are 0, 25, 50, 75 and, at the end, 99;
// - cutting 2 s to 3 s and pasting it at 0 puts frame 20 at 0 s, frame 0 at
//   1 s, 10 at 2 s; 3 s onwards is as before (30 at 3 s); the player at 2 s
//   shows frame 20 before the cut and 30 after it, and after the paste it is
//   at 0 s, showing frame 20 again;
// - after the undo (9 s), clearing 6 s to 9 s leaves 6 s whose last instant
//   is just before 7 s of the first movie: frame 69;
// - flattened, the file holds the 60 frames left, each 160 x 120 pixels.
TEST(Examples, MovieIsDrivenThroughItsPlayerAndTracks) {
    if (!kt::IsBuilt("KaprelMovie")) GTEST_SKIP() << "no KaprelMovie in this build";
    const std::vector<WrittenPicture> pictures = {
        {"movie-frame-0s.png", 160, 120, 159, 119, 0x009F77},
        {"movie-frame-8s.png", 160, 120, 10, 20, 0x500A14},
        {"movie-current-frame.png", 160, 120, 10, 20, 0x300A14},
        {"movie-frame-pasted.png", 160, 120, 0, 0, 0x140000},
        {"movie-frame-video-off.png", 160, 120, 80, 60, 0x000000},
        {"movie-strip-1.png", 160, 120, 0, 0, 0x190000},
        {"movie-strip-4.png", 160, 120, 0, 0, 0x630000},
        {"movie-player-before-cut.png", 160, 120, 0, 0, 0x140000},
        {"movie-player-after-cut.png", 160, 120, 0, 0, 0x1E0000},
        {"movie-player-after-paste.png", 160, 120, 0, 0, 0x140000},
    };
    std::vector<std::string> writes = NamesOf(pictures);
    writes.insert(writes.end(), {"movie-saved.mov", "movie-flattened.mov", "movie-missing.mov"});
    kt::ToolRun run = RunExample("movie.rbs", writes);
    ExpectLine(run, "tracks 2, duration 10 s");
    ExpectLine(run, "media types: 1 vide, 2 soun, 3 \"\"");
    ExpectLine(run, "track durations 6000 and 5700 units; media durations 10 and 9 s");
    ExpectLine(run, "sound offset 900 units: duration 11 s");
    ExpectLine(run, "sound track volume 192, handler volume 128: effective 96; track 3 volume 0");
    ExpectLine(run, "sound bass 40, treble -20, balance -64; video bass 0");
    ExpectLine(run, "video enabled True (1)");
    ExpectLine(run, "frame at 8 s: (0, 0) = &h00500000, (10, 20) = &h00500A14");
    ExpectLine(run, "frames at -5, 3.25, 9.85 and 60 s: 0 32 98 99");
    ExpectLine(run, "position 10 s, EOF True");
    ExpectLine(run, "rate -0.5, preferred rate 2, poster at 7.25 s");
    ExpectLine(run, "movie volume 128, preferred volume 128");
    ExpectLine(run, "frame in a box 80 x 60: 80 x 60");
    ExpectLine(run, "2 steps back: 4.8 s, the movie at 4.8 s");
    ExpectLine(run, "current frame (0, 0) = &h00300000, (10, 20) = &h00300A14");
    ExpectLine(run, "player volume after 1000: 256");
    ExpectLine(run, "player volume after -5: 0");
    ExpectLine(run, "player volume after 128: 128, read through McDoAction(15): 128");
    ExpectLine(run, "looping True, palindrome True, keys True, play selection True");
    ExpectLine(run, "controller info with a selection: &h2B6");
    ExpectLine(run, "after the cut: duration 9 s, position 2 s, frame at 2 s 30");
    ExpectLine(run, "frames each second before the cut: 0 10 20 30 40 50 60 70 80 90");
    ExpectLine(run, "frames each second after the cut: 0 10 30 40 50 60 70 80 90");
    ExpectLine(run, "frames each second after the paste: 20 0 10 30 40 50 60 70 80 90");
    ExpectLine(run, "the player after the paste at 0 s shows frame 20");
    ExpectLine(run, "after the paste at 0: duration 10 s, frames at 0, 1, 2 and 3 s: 20 0 10 30");
    ExpectLine(run, "after the undo: duration 9 s, frame at 0 s 0");
    ExpectLine(run, "after the clear: duration 6 s, frame at the end 69");
    ExpectLine(run, "video disabled (0): frame (80, 60) = &h00000000");
    ExpectLineStarting(run, "kpl_SaveAsMovie = 0, exists True, ");
    ExpectLineStarting(run, "kpl_UpdateMovieResource = 0, ");
    ExpectLineStarting(run, "kpl_FlattenMovieData = 0, exists True, ");
    ExpectLine(run, "kpl_UpdateMovieResource of a missing file = -43, exists False");  // fnfErr
    ExpectLineStarting(run, "kpl_SaveAsMovie(Nil) = -50, ");

    ExpectPictures(pictures);

    std::string saved = WrittenFile("movie-saved.mov"), flat = WrittenFile("movie-flattened.mov");
    EXPECT_NE(saved.find("moov"), std::string::npos);
    EXPECT_NE(flat.find("moov"), std::string::npos);
    EXPECT_GE(flat.size(), 60u * 160u * 120u);
}

}  // namespace
