/*
 * Converts between PNG or BMP bytes held in memory and an Image, with stb doing the format work
 * and no file access here. Decoding checks the length, lets stb unpack to three bytes a pixel and
 * packs those into one integer each. Encoding goes the other way through Rgb, and stb hands its
 * output to Append piece by piece.
 */
#include "tools/kaprel-host/image_files.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lang {

namespace {

// Each cast keeps the low eight bits, so 0x00123456 becomes the bytes 0x12, 0x34, 0x56, the red,
// green, blue order stb expects.
std::vector<unsigned char> Rgb(const Image &image) {
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (uint32_t p : image.pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    return rgb;
}

// stb's write callback: `context` is the std::string the encoder passed in, and successive calls
// must add to it, not replace it.
void Append(void *context, void *data, int size) {
    static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
}

// stb reads width * height pixels without knowing the buffer's length, so a pixel count that
// disagrees with the sizes must stop here. The product is taken in size_t because it could
// overflow an int32_t.
bool Writable(const Image &image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// The decoder's reason, in the words of a program's user.
std::string Reason() {
    std::string reason = stbi_failure_reason() ? stbi_failure_reason() : "not a picture";
    if (reason == "unknown image type") return "it is neither a PNG nor a BMP file, the types LoadPicture reads";
    if (reason == "outofmem") return "not enough memory for its pixels";
    return reason;
}

// stb takes the length as an int, so this check has to come before the casts in ImageSize and
// DecodeImage.
bool Fits(const std::string &bytes, std::string &problem) {
    if (bytes.size() <= static_cast<size_t>(INT32_MAX)) return true;
    problem = "the file is too large";
    return false;
}

}  // namespace

bool ImageSize(const std::string &bytes, int &width, int &height, std::string &problem) {
    int channels = 0;
    if (!Fits(bytes, problem)) return false;
    if (stbi_info_from_memory(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()),
                              &width, &height, &channels))
        return true;
    problem = Reason();
    return false;
}

bool DecodeImage(const std::string &bytes, Image &image, std::string &problem) {
    int w = 0, h = 0, channels = 0;
    if (!Fits(bytes, problem)) return false;
    // The final 3 asks for three channels whatever the file has, so grey or transparent pictures
    // unpack the same way; `channels` gets the file's own count and is not used.
    unsigned char *rgb = stbi_load_from_memory(reinterpret_cast<const unsigned char *>(bytes.data()),
                                               static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!rgb) {
        problem = Reason();
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Pixel i starts at byte 3 * i: pixel 2 comes from bytes 6, 7 and 8.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 |
                          rgb[3 * i + 2];
    stbi_image_free(rgb);
    return true;
}

std::string EncodePng(const Image &image) {
    std::string out;
    if (!Writable(image)) return out;
    std::vector<unsigned char> rgb = Rgb(image);
    // The last argument is the distance between rows in bytes. Rgb leaves no padding, so a width
    // of 5 gives 15.
    stbi_write_png_to_func(&Append, &out, image.width, image.height, 3, rgb.data(), image.width * 3);
    return out;
}

std::string EncodeBmp(const Image &image) {
    std::string out;
    if (!Writable(image)) return out;
    std::vector<unsigned char> rgb = Rgb(image);
    stbi_write_bmp_to_func(&Append, &out, image.width, image.height, 3, rgb.data());
    return out;
}

}  // namespace lang
