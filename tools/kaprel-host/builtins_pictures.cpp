// Pictures of the stand-in host: made, read from and written to PNG and BMP
// files, measured, and read and set pixel by pixel.
#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/image_files.h"

namespace lang {

namespace {

void *PictureOf(Invocation &call) { return call.args[0].object(); }

// The extension that names the format, in lower case ("" if none).
std::string Extension(const std::string &path) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return Lower(path.substr(dot + 1));
}

std::string PictureOfSize(int64_t w, int64_t h) {
    return "a Picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
}

// False, stopping the program, for more pixels than the host makes.
bool CheckPictureSize(Invocation &call, int64_t w, int64_t h) {
    if (w * h <= rbhost::kMostPicturePixels) return true;
    call.Fail(PictureOfSize(w, h) + " is more than this host makes: at most " +
                  std::to_string(rbhost::kMostPicturePixels) + " pixels, such as 8192 x 8192");
    return false;
}

// The host's new picture, or the program stops saying what it lacked.
Value AdoptedPicture(Invocation &call, int32_t w, int32_t h, const std::vector<uint32_t> &pixels) {
    if (!RoomFor(static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4))
        return call.Fail("not enough memory for " + PictureOfSize(w, h));
    return Value::Adopt("Picture", rbhost::NewPicture(w, h, pixels));
}

// New Picture(width As Integer, height As Integer[, depth As Integer]):
// black; the depth, 24 or 32, changes nothing here.
Value NewPicture(Invocation &call) {
    int32_t w = call.args[0].integer, h = call.args[1].integer;
    if (w <= 0 || h <= 0)
        return call.Fail("a Picture is at least 1 x 1, not " + std::to_string(w) + " x " + std::to_string(h));
    if (!CheckPictureSize(call, w, h)) return Value{};
    if (call.args.size() > 2 && call.args[2].integer != 24 && call.args[2].integer != 32)
        return call.Fail("a Picture's depth is 24 or 32, not " + std::to_string(call.args[2].integer));
    return AdoptedPicture(call, w, h, {});
}

// LoadPicture(path As String) As Picture: a PNG or BMP file. A file that
// cannot be read or is no picture stops the program.
Value LoadPicture(Invocation &call) {
    const std::string &path = call.args[0].text;
    std::string bytes, problem;
    if (!ReadBytes(path, bytes, problem)) return call.Fail("cannot read the file " + path + ": " + problem);
    Image image;
    int width = 0, height = 0;
    if (!ImageSize(bytes, width, height, problem)) return call.Fail("cannot read the picture " + path + ": " + problem);
    if (!CheckPictureSize(call, width, height)) return Value{};
    // The decoder's three bytes a pixel and the picture's four, at once.
    if (!RoomFor(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 7))
        return call.Fail("not enough memory for the pixels of " + path + ", " + PictureOfSize(width, height));
    if (!DecodeImage(bytes, image, problem)) return call.Fail("cannot read the picture " + path + ": " + problem);
    return AdoptedPicture(call, image.width, image.height, image.pixels);
}

// SavePicture(p As Picture, path As String): PNG or BMP, as the path's
// extension says. A Nil picture or a file that cannot be written stops the
// program.
Value SavePicture(Invocation &call) {
    void *picture = PictureOf(call);
    const std::string &path = call.args[1].text;
    if (!picture) return call.Fail("Nil object: SavePicture of a Picture that is Nil");
    std::string format = Extension(path);
    if (format != "png" && format != "bmp") return call.Fail("SavePicture writes .png or .bmp files, not " + path);
    Image image;
    image.width = rbhost::PictureWidth(picture);
    image.height = rbhost::PictureHeight(picture);
    image.pixels = rbhost::PicturePixels(picture);
    std::string bytes = format == "png" ? EncodePng(image) : EncodeBmp(image);
    if (bytes.empty()) return call.Fail("cannot encode this picture as " + format);
    std::string problem;
    if (!WriteBytes(path, bytes, problem)) return call.Fail("cannot write the file " + path + ": " + problem);
    return Value{};
}

// p.Width As Integer, p.Height As Integer
Value Width(Invocation &call) { return Value::Integer(rbhost::PictureWidth(PictureOf(call))); }
Value Height(Invocation &call) { return Value::Integer(rbhost::PictureHeight(PictureOf(call))); }

// p.Pixel(x As Integer, y As Integer) As Color, and p.Pixel(x, y) = c: one
// pixel, read or set where it is. Outside the picture stops the program.
bool PixelInside(Invocation &call) {
    void *picture = PictureOf(call);
    int32_t x = call.args[1].integer, y = call.args[2].integer;
    int32_t w = rbhost::PictureWidth(picture), h = rbhost::PictureHeight(picture);
    if (x >= 0 && y >= 0 && x < w && y < h) return true;
    call.Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside this " + std::to_string(w) +
                  " x " + std::to_string(h) + " Picture");
    return false;
}

Value Pixel(Invocation &call) {
    if (!PixelInside(call)) return Value{};
    return Value::Color(rbhost::PicturePixel(PictureOf(call), call.args[1].integer, call.args[2].integer));
}

Value SetPixel(Invocation &call) {
    if (!PixelInside(call)) return Value{};
    rbhost::SetPicturePixel(PictureOf(call), call.args[1].integer, call.args[2].integer, call.args[3].color & 0xFFFFFF);
    return Value{};
}

const BuiltinMethod kMethods[] = {
    {"Picture", "Constructor(width As Integer, height As Integer)", &NewPicture},
    {"Picture", "Constructor(width As Integer, height As Integer, depth As Integer)", &NewPicture},
    {nullptr, "LoadPicture(path As String) As Picture", &LoadPicture},
    {nullptr, "SavePicture(p As Picture, path As String)", &SavePicture},
};

const BuiltinProperty kProperties[] = {
    {"Picture", "Width As Integer", &Width, nullptr},
    {"Picture", "Height As Integer", &Height, nullptr},
    {"Picture", "Pixel(x As Integer, y As Integer) As Color", &Pixel, &SetPixel},
};

}  // namespace

BuiltinSet PictureBuiltins() { return MakeBuiltinSet(kMethods, kProperties); }

}  // namespace lang
