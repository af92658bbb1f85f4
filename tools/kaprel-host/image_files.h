// PNG and BMP files through stb_image and stb_image_write: pixels as
// 0x00RRGGBB, row by row from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lang {

struct Image {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// A PNG or BMP file's size from its header, whatever it is; false with the
// reason (neither type, cut short, a damaged header).
bool ImageSize(const std::string &bytes, int &width, int &height, std::string &problem);
// Reads a PNG or BMP file's bytes; false with the reason in the playground's
// words: cut short, damaged, a compressed BMP, or no memory for its pixels.
bool DecodeImage(const std::string &bytes, Image &image, std::string &problem);
// The bytes of a PNG or a 24-bit BMP file; empty for an empty image.
std::string EncodePng(const Image &image);
std::string EncodeBmp(const Image &image);

}  // namespace lang
