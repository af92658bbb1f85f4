/*
 * Moves pictures between PNG or BMP bytes and 0x00RRGGBB pixels, wholly in memory. ImageSize takes
 * the size from the header with its own byte reading, so it needs no decoding. DecodeImage refuses
 * files the decoder cannot take or would fill in, has stb_image decode the rest, and repacks the
 * result; when decoding fails, the file is looked at again to word the reason. The encoders go the
 * other way: they check the picture, unpack it to three bytes a pixel and gather the writer's
 * output in a string.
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

// Unpacks to red, green, blue, the order stb_image_write takes for three components. The top byte
// is dropped: 0x00FF8000 becomes FF 80 00.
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

// The writer's callback; `context` is the output string. It appends because one file may arrive in
// several pieces.
void Append(void *context, void *data, int size) {
    static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
}

// The writers get a bare pointer with a width and height, so a pixel count that does not match
// would have them read past the end of the buffer.
bool Writable(const Image &image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// PNG's byte order. The caller makes sure that four bytes follow `at`. The casts through unsigned
// char keep a byte of 0x80 or more from being sign-extended over the higher ones.
uint32_t BigEndian32(const std::string &b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}

// BMP's byte order, for n of 1 to 4, taken from the last byte down: 36 04 with n = 2 gives 0x0436.
uint32_t LittleEndian(const std::string &b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// compare takes what there is of a shorter string, so a file under eight bytes, even an empty one,
// is simply not a PNG.
bool IsPng(const std::string &b) { return b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsBmp(const std::string &b) { return b.compare(0, 2, "BM", 2) == 0; }

const char kNeither[] = "it is neither a PNG nor a BMP file, the types LoadPicture reads";

std::string CutShort(const std::string &bytes) {
    return "the file is cut short: it ends after " + std::to_string(bytes.size()) + " bytes, before its pixels do";
}

// Whether the file ends before the picture it begins: a PNG before its
// last chunk (IEND), an uncompressed BMP before the last byte of its rows
// of pixels as its header gives them (the last row's padding may be left
// out).
bool EndsEarly(const std::string &bytes) {
    if (IsPng(bytes)) {
        // Steps from chunk to chunk after the eight bytes of signature. A chunk is a length, a
        // type, its data and a checksum, 12 bytes beside the data: a header chunk of 13 bytes at 8
        // leads to 33.
        for (size_t at = 8; at + 8 <= bytes.size();) {
            if (bytes.compare(at + 4, 4, "IEND") == 0) return false;
            uint32_t length = BigEndian32(bytes, at);
            // Also bounds the step below: with files held to INT32_MAX bytes by DecodeImage, 12 +
            // length cannot wrap.
            if (length > bytes.size() - at) return true;
            at += 12 + length;
        }
        return true;
    }
    // The compression field, the last one read here, ends at byte 34.
    if (bytes.size() < 34) return true;
    uint64_t offset = LittleEndian(bytes, 10, 4), header = LittleEndian(bytes, 14, 4);
    // An older header or a compressed picture has no row size to reckon with here, so the decoder
    // is left to judge it.
    if (header < 40 || LittleEndian(bytes, 30, 4) != 0) return false;
    uint64_t width = LittleEndian(bytes, 18, 4), bits = LittleEndian(bytes, 28, 2);
    int32_t height = static_cast<int32_t>(LittleEndian(bytes, 22, 4));
    uint64_t rows = height < 0 ? 0 - static_cast<int64_t>(height) : static_cast<uint64_t>(height);
    // With no rows, rows - 1 below would wrap to a huge count.
    if (rows == 0) return false;
    // Rows are padded to four bytes, save the last. Three pixels of 24 bits are 72 bits: 12 bytes
    // padded, 9 bare, so two rows at offset 54 need 54 + 12 + 9 = 75 bytes.
    return bytes.size() < offset + (width * bits + 31) / 32 * 4 * (rows - 1) + (width * bits + 7) / 8;
}

// Why a PNG or BMP file whose header was read did not decode, in the words
// of a program's user rather than the decoder's.
std::string Reason(const std::string &bytes) {
    std::string reason = stbi_failure_reason() ? stbi_failure_reason() : "";
    // Memory comes first, since running out says nothing about the file; a short file comes next,
    // since damage would be a vaguer answer.
    if (reason == "outofmem") return "not enough memory for its pixels";
    if (EndsEarly(bytes)) return CutShort(bytes);
    if (IsPng(bytes)) return "the file is a damaged PNG file: its pixels do not decode";
    if (reason.find("not supported") != std::string::npos || reason.find("RLE") != std::string::npos)
        return "the file is a compressed BMP file, which LoadPicture does not read (save it uncompressed)";
    return "the file is a damaged BMP file: its header or its pixels do not decode";
}

// The decoder takes the length as an int.
bool Fits(const std::string &bytes, std::string &problem) {
    if (bytes.size() <= static_cast<size_t>(INT32_MAX)) return true;
    problem = "the file is too large";
    return false;
}

}  // namespace

// From the header itself: the decoder refuses to say a size beyond what it
// would decode, and the size is what tells a picture over the host's limit.
bool ImageSize(const std::string &bytes, int &width, int &height, std::string &problem) {
    // 64 bits hold a size past the int range, so that it can be compared and shown in the message.
    uint64_t w = 0, h = 0;
    if (IsPng(bytes)) {
        // The signature is 8 bytes and the whole header chunk 25.
        if (bytes.size() < 33) {
            problem = CutShort(bytes);
            return false;
        }
        if (bytes.compare(12, 4, "IHDR") != 0) {
            problem = "the file is a damaged PNG file: it does not start with its header (IHDR)";
            return false;
        }
        w = BigEndian32(bytes, 16);
        h = BigEndian32(bytes, 20);
    } else if (IsBmp(bytes)) {
        // Both header forms end their height by byte 26.
        if (bytes.size() < 26) {
            problem = CutShort(bytes);
            return false;
        }
        bool core = LittleEndian(bytes, 14, 4) == 12;  // the oldest header, of 16-bit sizes
        // Read unsigned, so a negative width comes out above INT32_MAX and is refused below.
        w = core ? LittleEndian(bytes, 18, 2) : LittleEndian(bytes, 18, 4);
        int32_t rows = core ? static_cast<int32_t>(LittleEndian(bytes, 20, 2))
                            : static_cast<int32_t>(LittleEndian(bytes, 22, 4));
        h = rows < 0 ? 0 - static_cast<int64_t>(rows) : static_cast<uint64_t>(rows);  // negative: top row first
    } else {
        problem = kNeither;
        return false;
    }
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) {
        problem = std::string("the file is a damaged ") + (IsPng(bytes) ? "PNG" : "BMP") +
                  " file: its header gives a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool DecodeImage(const std::string &bytes, Image &image, std::string &problem) {
    int w = 0, h = 0, channels = 0;
    if (!Fits(bytes, problem)) return false;
    // The decoder would read a BMP's missing rows as black.
    if (IsBmp(bytes) && EndsEarly(bytes)) {
        problem = CutShort(bytes);
        return false;
    }
    // The final 3 asks for red, green and blue whatever the file holds, so alpha is dropped and
    // grey or palette pixels are expanded. The buffer belongs to the decoder's allocator and goes
    // back through stbi_image_free.
    unsigned char *rgb = stbi_load_from_memory(reinterpret_cast<const unsigned char *>(bytes.data()),
                                               static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!rgb) {
        problem = IsPng(bytes) || IsBmp(bytes) ? Reason(bytes) : kNeither;
        return false;
    }
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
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
    // Rgb leaves no padding between rows, so the stride is exactly three bytes a pixel.
    stbi_write_png_to_func(&Append, &out, image.width, image.height, 3, rgb.data(), image.width * 3);
    return out;
}

std::string EncodeBmp(const Image &image) {
    std::string out;
    if (!Writable(image)) return out;
    std::vector<unsigned char> rgb = Rgb(image);
    // This writer takes no stride: it expects rows without padding and adds the BMP padding
    // itself.
    stbi_write_bmp_to_func(&Append, &out, image.width, image.height, 3, rgb.data());
    return out;
}

}  // namespace lang
