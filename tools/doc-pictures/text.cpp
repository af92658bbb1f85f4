/*
 * Measures text and blends it onto images with stb_truetype, one byte of the string being one
 * character. All of it works from a single font shared by the whole program, so LoadFont has to
 * succeed before anything is measured or drawn. Measuring and drawing split lines, add advances
 * and apply kerning in the same way; a change to one has to be made to the other, or labels no
 * longer sit where their callers placed them.
 */
#include "tools/doc-pictures/text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "tools/kaprel-host/files.h"

namespace pics {

namespace {

// The font below keeps pointing into these bytes, so they must stay unchanged for as long as it is
// used.
std::string fontBytes;
stbtt_fontinfo font;
bool loaded = false;

std::vector<std::string> LinesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // Empty text still counts as one line and so has a height. A '\n' at the very end adds no
    // further line.
    if (lines.empty()) lines.push_back({});
    return lines;
}

float ScaleFor(int32_t size) { return stbtt_ScaleForPixelHeight(&font, static_cast<float>(size)); }

int32_t LineWidth(const std::string &line, float scale) {
    double x = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<unsigned char>(line[i]), &advance, &bearing);
        x += advance * scale;
        if (i + 1 < line.size())
            x += stbtt_GetCodepointKernAdvance(&font, static_cast<unsigned char>(line[i]),
                                               static_cast<unsigned char>(line[i + 1])) * scale;
    }
    // Rounded up once for the whole line, so that no fraction of a pixel is cut off.
    return static_cast<int32_t>(std::ceil(x));
}

uint32_t Blend(uint32_t under, uint32_t over, int coverage) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>(under >> shift & 0xFF), b = static_cast<int>(over >> shift & 0xFF);
        // Coverage 0 keeps the pixel and 255 replaces it. In between, 0xD8 under 0x20 at coverage
        // 128 gives 216 - 184 * 128 / 255 = 124.
        out |= static_cast<uint32_t>(a + (b - a) * coverage / 255) << shift;
    }
    return out;
}

}  // namespace

bool LoadFont(const std::string &path, std::string &problem) {
    // Once a font is in place, a later call succeeds without looking at its path.
    if (loaded) return true;
    if (!lang::ReadBytes(path, fontBytes, problem)) return false;
    const unsigned char *data = reinterpret_cast<const unsigned char *>(fontBytes.data());
    if (!stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        problem = "not a TrueType font";
        return false;
    }
    loaded = true;
    return true;
}

int32_t TextWidth(const std::string &text, int32_t size) {
    int32_t widest = 0;
    for (const std::string &line : LinesOf(text)) widest = std::max(widest, LineWidth(line, ScaleFor(size)));
    return widest;
}

int32_t TextHeight(const std::string &text, int32_t size) {
    // A line takes its size and a quarter more: 17 pixels at size 14, 15 at size 12. DrawText
    // steps down by the same amount.
    return static_cast<int32_t>(LinesOf(text).size()) * (size + size / 4);
}

void DrawText(Image &image, int32_t left, int32_t top, const std::string &text, int32_t size, uint32_t colour) {
    float scale = ScaleFor(size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    int32_t lineTop = top;
    for (const std::string &line : LinesOf(text)) {
        int32_t baseline = lineTop + static_cast<int32_t>(std::lround(ascent * scale));
        double x = left;
        for (size_t i = 0; i < line.size(); ++i) {
            int c = static_cast<unsigned char>(line[i]);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&font, c, scale, scale, &x0, &y0, &x1, &y1);
            int w = x1 - x0, h = y1 - y0;
            // A space has an empty box: nothing is drawn, but the advance below still applies.
            if (w > 0 && h > 0) {
                std::vector<unsigned char> glyph(static_cast<size_t>(w) * h);
                stbtt_MakeCodepointBitmap(&font, glyph.data(), w, h, w, scale, scale, c);
                // Only the glyph's position is rounded; x keeps its fraction, so rounding errors
                // do not add up along the line.
                int32_t gx = static_cast<int32_t>(std::lround(x)) + x0, gy = baseline + y0;
                for (int y = 0; y < h; ++y)
                    for (int xx = 0; xx < w; ++xx) {
                        int32_t px = gx + xx, py = gy + y;
                        // Text that reaches over the edge is cut off there.
                        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
                        uint32_t &pixel = image.pixels[static_cast<size_t>(py) * image.width + px];
                        pixel = Blend(pixel, colour, glyph[static_cast<size_t>(y) * w + xx]);
                    }
            }
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
            x += advance * scale;
            if (i + 1 < line.size())
                x += stbtt_GetCodepointKernAdvance(&font, c, static_cast<unsigned char>(line[i + 1])) * scale;
        }
        lineTop += size + size / 4;
    }
}

}  // namespace pics
