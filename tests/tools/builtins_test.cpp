// The stand-in host's built-ins as programs use them: pictures to and from
// PNG and BMP files, and what they give for bad input.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/strides.h"
#include "tests/tools/program_test.h"
#include "tests/tools/tool_runner.h"
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/image_files.h"

namespace {

void Put16(std::string &s, uint32_t v) {
    for (int k = 0; k < 2; ++k) s.push_back(static_cast<char>(v >> (8 * k)));
}
// Lowest byte first, as BMP fields are stored: 54 becomes 36 00 00 00.
void Put32(std::string &s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(v >> (8 * k)));
}

// A 24-bit BMP written out by hand: bottom row first, blue green red, rows
// padded to 4 bytes.
std::string HandMadeBmp(int w, int h, const std::vector<uint32_t> &pixels) {
    // Three pixels take 9 bytes, so a row of the 3 x 2 picture is padded to 12.
    int stride = static_cast<int>(kt::Stride(w));
    std::string s = "BM";
    // The headers take 14 + 40 = 54 bytes, which is also where the pixels start; the 3 x 2 file is
    // 54 + 12 * 2 = 78 bytes long.
    Put32(s, static_cast<uint32_t>(54 + stride * h));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(w));
    // A positive height tells a reader that the bottom row comes first, so it has to agree with
    // the loop below that counts y down.
    Put32(s, static_cast<uint32_t>(h));
    Put16(s, 1);
    Put16(s, 24);
    // Six zero fields, 24 bytes, fill the 40-byte header; the first of them, compression, says the
    // pixels are stored plain.
    for (int k = 0; k < 6; ++k) Put32(s, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            // The pixels are held top row first, so for 3 x 2 the first one written is index 3,
            // 0x102030, as the bytes 30 20 10.
            uint32_t p = pixels[static_cast<size_t>(y * w + x)];
            s.push_back(static_cast<char>(p));
            s.push_back(static_cast<char>(p >> 8));
            s.push_back(static_cast<char>(p >> 16));
        }
        // The padding is not zero, so a reader that took it for pixels would give colours that are
        // not in the picture.
        s.append(static_cast<size_t>(stride - w * 3), '\xAA');
    }
    return s;
}

// The checks here do not end the test: after a failed read or decode the caller still gets
// whatever pixels the image holds, and its own comparison follows.
std::vector<uint32_t> Decoded(const std::string &path) {
    std::string bytes, problem;
    lang::Image image;
    EXPECT_TRUE(lang::ReadBytes(path, bytes, problem)) << path << ": " << problem;
    EXPECT_TRUE(lang::DecodeImage(bytes, image, problem)) << path << ": " << problem;
    return image.pixels;
}

// Top row red, green, blue; bottom row 102030, white, black.
const std::vector<uint32_t> kPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xFFFFFF, 0x000000};

class BuiltinsTest : public kt::ProgramTest {};

TEST_F(BuiltinsTest, PicturesGoToAndFromPngAndBmpFiles) {
    std::string in = kt::WriteTestFile("hand-made.bmp", HandMadeBmp(3, 2, kPixels));
    // The capital extension has to be taken as .bmp is.
    std::string png = kt::TestOutFolder() + "/saved.png", bmp = kt::TestOutFolder() + "/saved.BMP";
    // SavePicture is called once without parentheses and once with them, so both forms are
    // covered.
    kt::Outcome o = Run(
        "Dim p As Picture = LoadPicture(Arg(1))\n"
        "Print p.Width & \"x\" & p.Height & \" \" & p.Pixel(0, 0) & \" \" & p.Pixel(2, 0) & \" \" & p.Pixel(0, 1)\n"
        "SavePicture p, Arg(2)\n"
        "SavePicture(p, Arg(3))\n",
        {in, png, bmp});
    // Stops here on failure, since the files decoded below might not have been written.
    ASSERT_FALSE(o.failed) << o.line << ":" << o.column << ": " << o.message;
    EXPECT_EQ(o.printed, "3x2 &h00FF0000 &h000000FF &h00102030\n");
    EXPECT_EQ(Decoded(png), kPixels);
    EXPECT_EQ(Decoded(bmp), kPixels);
}

TEST_F(BuiltinsTest, ANewPictureIsBlack) {
    // Pixel (1, 2) is the last one of a 2 x 3 picture.
    kt::Outcome o = Run("Dim p As New Picture(2, 3, 32)\nPrint p.Width & \" \" & p.Height & \" \" & p.Pixel(1, 2)");
    EXPECT_EQ(o.printed, "2 3 &h00000000\n") << o.message;
}

TEST_F(BuiltinsTest, PixelsAreSetOneByOne) {
    std::string png = kt::TestOutFolder() + "/set.png";
    // The third assignment reads and sets the same pixel in one statement, which must leave its
    // colour as it was.
    kt::Outcome o = Run(
        "Dim p As New Picture(3, 2)\n"
        "p.Pixel(2, 1) = &cFF8000\n"
        "p.Pixel(0, 0) = RGB(1, 2, 3)\n"
        "p.Pixel(0, 0) = p.Pixel(0, 0)\n"
        "Print p.Pixel(2, 1) & \" \" & p.Pixel(0, 0) & \" \" & p.Pixel(1, 1)\n"
        "SavePicture p, Arg(1)\n",
        {png});
    ASSERT_FALSE(o.failed) << o.line << ":" << o.column << ": " << o.message;
    EXPECT_EQ(o.printed, "&h00FF8000 &h00010203 &h00000000\n");
    // Pixel (2, 1) lies at index 1 * 3 + 2 = 5, the last; the pixels never set stay black.
    EXPECT_EQ(Decoded(png), (std::vector<uint32_t>{0x010203, 0, 0, 0, 0, 0xFF8000}));
}

// A pixel is read and set where it is: on a picture of 32 million pixels
// neither takes memory for a copy of it (128 MB).
TEST_F(BuiltinsTest, APixelIsReadWithoutACopyOfThePicture) {
    // The first reading is taken once the picture exists, so only what the two pixel accesses add
    // is measured. A copy would add 8192 * 4096 * 4 bytes, 131072 KB, four times the limit of
    // 32768.
    kt::Outcome o = Run(
        "Dim p As New Picture(8192, 4096)\n"
        "Dim before As Integer = PeakMemoryKB\n"
        "p.Pixel(8191, 4095) = &c123456\n"
        "Dim c As Color = p.Pixel(8191, 4095)\n"
        "Print c & \" \" & (PeakMemoryKB - before < 32768)\n");
    ASSERT_FALSE(o.failed) << o.line << ":" << o.column << ": " << o.message;
    EXPECT_EQ(o.printed, "&h00123456 True\n");
}

// The message is only a part of the expected one, looked for anywhere in what the program gives.
struct BadInput {
    const char *program;
    const char *message;
};

// Arg(1) is a text file named as a PNG, and Arg(2) a path without an extension to which each case
// adds its own. The pixel cases sit just past an edge: x = 2 at width 2, y = 3 at height 3, and x
// = -1.
const BadInput kBadInputs[] = {
    {"Dim p As Picture = LoadPicture(Arg(1))", "cannot read the picture"},  // a text file
    {"Dim p As Picture = LoadPicture(Arg(1) + \".none\")", "cannot read the file"},
    {"Dim p As New Picture(2, 2)\nSavePicture p, Arg(2) + \".gif\"", "writes .png or .bmp files"},
    {"Dim p As Picture\nSavePicture p, Arg(2) + \".png\"", "Nil object"},
    {"Dim p As New Picture(2, 2)\nSavePicture p, Arg(2) + \"/no/such/folder/x.png\"", "cannot write the file"},
    {"Dim p As New Picture(2, 2)\nPrint p.Pixel(2, 0)", "pixel (2, 0) lies outside this 2 x 2 Picture"},
    {"Dim p As New Picture(2, 3)\np.Pixel(0, 3) = &c000000", "pixel (0, 3) lies outside this 2 x 3 Picture"},
    {"Dim p As New Picture(2, 3)\np.Pixel(-1, 0) = &c000000", "pixel (-1, 0) lies outside this 2 x 3 Picture"},
    {"Dim p As Picture\np.Pixel(0, 0) = &c000000", "Nil object"},
    {"Dim p As New Picture(0, 5)", "at least 1 x 1, not 0 x 5"},
    {"Dim p As New Picture(2, 2, 8)", "depth is 24 or 32, not 8"},
};

TEST_F(BuiltinsTest, BadInputStopsTheProgramWithAMessage) {
    std::string text = kt::WriteTestFile("not-a-picture.png", "just text");
    for (const BadInput &c : kBadInputs) {
        kt::Outcome o = Run(c.program, {text, kt::TestOutFolder() + "/bad"});
        EXPECT_TRUE(o.failed) << c.program;
        // The program has to get as far as running; one refused at an earlier stage would fail
        // here even with the right words.
        EXPECT_EQ(static_cast<int>(o.stage), static_cast<int>(lang::Stage::Run)) << c.program;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << c.program << ": " << o.message;
    }
}

// Movies and players of the stand-in QuickTime belong to the program: every
// QuickTime object made for it is gone when its last value goes, whichever
// goes first (the host snapshot counts them).
class MovieBuiltinsTest : public kt::ProgramTest {
protected:
    // QuickTime is loaded before the base's SetUp, so whatever that prepares finds it already
    // there.
    void SetUp() override {
        lang::LoadStandInQuickTime();
        kt::ProgramTest::SetUp();
    }
};

TEST_F(MovieBuiltinsTest, MoviesAndPlayersAreTheProgramsOwn) {
    for (const char *program : {
             "Dim m As Movie = NewStandInMovie(600, 160, 120)\n"
             "m.AddVideoTrack(30, 300, 10, 5)\n"
             "m.AddSoundTrack(22050, 220500)\n"
             "Dim p As MoviePlayer = NewMoviePlayer(m)\n"
             "Dim q As MoviePlayer = NewMoviePlayer(m)\n",
             // the player's variable goes first, then the movie's
             "Dim p As MoviePlayer\nDim m As Movie = NewStandInMovie(600, 16, 12)\np = NewMoviePlayer(m)\nm = Nil\n",
             "Dim e As New Movie\nDim n As New MoviePlayer\nPrint (e = Nil) & \" \" & (n = Nil)\n",
         }) {
        kt::Outcome o = Run(program);
        EXPECT_FALSE(o.failed) << program << o.message;
        // Checked after each program rather than once at the end, so that a leftover is laid to
        // the program that made it.
        ExpectNothingLeft(program);
    }
}

// An absolute path is its own AbsolutePath; on Windows one without a drive
// gains the current one.
TEST_F(MovieBuiltinsTest, AFolderItemNamesAPath) {
    std::string path = kt::WriteTestFile("seven-bytes.txt", "1234567"), absolute = path;
#ifdef _WIN32
    char full[4096];
    // GetFullPathNameA returns the length it wrote without the closing null, which is just the
    // length the string needs.
    absolute = std::string(full, GetFullPathNameA(path.c_str(), sizeof full, full, nullptr));
#endif
    // A path with no file behind it still gives an item: g does not exist and has length 0, and
    // the program goes on.
    kt::Outcome o = Run(
        "Dim f As FolderItem = GetFolderItem(Arg(1))\n"
        "Dim g As FolderItem = GetFolderItem(Arg(1) + \".none\")\n"
        "Print (f.AbsolutePath = Arg(2)) & \" \" & f.Exists & \" \" & f.Length & \" \" & g.Exists & \" \" & g.Length\n",
        {path, absolute});
    EXPECT_EQ(o.printed, "True True 7 False 0\n") << o.message;
}

TEST_F(MovieBuiltinsTest, BadInputStopsTheProgramWithAMessage) {
    // A Movie made with New and a Nil one are told apart: the first is an object with no QuickTime
    // movie behind it, the second no object at all.
    const BadInput cases[] = {
        {"Dim m As Movie = NewStandInMovie(0, 16, 12)", "a time scale lies from 1"},
        {"Dim m As Movie = NewStandInMovie(600, 40000, 12)", "a width lies from 1 to 32767, not 40000"},
        {"Dim m As New Movie\nm.AddVideoTrack(30, 300, 10, 0)", "has no QuickTime movie behind it"},
        {"Dim m As Movie = NewStandInMovie(600, 16, 12)\nm.AddSoundTrack(0, 10)", "a media time scale lies from 1"},
        {"Dim p As MoviePlayer = NewMoviePlayer(New Movie)", "has no QuickTime movie behind it"},
        {"Dim p As MoviePlayer = NewMoviePlayer(Nil)", "Nil object"},
    };
    for (const BadInput &c : cases) {
        kt::Outcome o = Run(c.program);
        EXPECT_TRUE(o.failed) << c.program;
        EXPECT_NE(o.message.find(c.message), std::string::npos) << c.program << ": " << o.message;
    }
}

}  // namespace
