// The surface tour's 8 x 6 pictures, enlarged so that each pixel can be seen,
// under titles that say which call made them.
#include <cmath>
#include <cstdio>

#include "tools/doc-pictures/bar_chart.h"
#include "tools/doc-pictures/sheet.h"
#include "tools/doc-pictures/sheets.h"
#include "tools/doc-pictures/style.h"
#include "tools/doc-pictures/text.h"
#include "tools/doc-pictures/tour_results.h"

namespace pics {

namespace {

// Turns an 8 x 6 picture into 128 x 96. The marks drawn over the scene go through the same factor,
// so they stay on the right pixels if it changes.
const int32_t kFactor = 16;
const int32_t kSwatch = 72;  // a neighbour's colour in the kpl_GetPixel picture

// Where examples/surface.rbs draws its line, takes its region and samples
// between pixels, in the scene's pixels (a pixel's colour sits at its whole
// co-ordinates).
const double kLineFrom[2] = {0, 0}, kLineTo[2] = {7, 0};
// At scale 2 this region of 4 x 3 gives the 8 x 6 pixels its panel's title speaks of. The titles
// in SurfaceSheets spell these numbers out as text, so a change here has to be made there too.
const double kRegionLeftTop[2] = {2, 1}, kRegionSize[2] = {4, 3};
const double kSampleAt[2] = {3.25, 2.5};
// Has to match the printed line from its first character on, or ReadColour finds nothing.
const char kSampleLine[] = "kpl_GetPixel(3.25, 2.5) =";

// A point of the scene on the enlarged picture: the middle of its pixel.
double Enlarged(double at) { return (at + 0.5) * kFactor; }

// Pads to eight digits, so 0xB00000 becomes &h00B00000.
std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "&h%08X", colour);
    return text;
}

// Rows follow one another in one array: in a picture 8 pixels wide, (3, 2) is pixel 2 * 8 + 3 =
// 19.
uint32_t PixelOf(const Image &image, int32_t x, int32_t y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// Dark text on light colours, white on dark ones.
uint32_t InkOn(uint32_t colour) {
    // Green counts most and blue least, roughly as the eye sees them. The weights add up to 10, so
    // white gives 2550 and the limit of 1280 is about half: pure red (765) gets white text, pure
    // green (1530) dark text.
    int32_t light = static_cast<int32_t>((colour >> 16 & 0xFF) * 3 + (colour >> 8 & 0xFF) * 6 + (colour & 0xFF));
    return light > 1280 ? kInk : kPaper;
}

Image Swatch(int32_t width, int32_t height, uint32_t colour, const std::string &label) {
    Image swatch = Blank(width, height, colour);
    // Centres the label as one block: TextWidth is that of the widest line, and DrawText starts
    // every line at the same left edge, so a shorter line is not centred by itself.
    DrawText(swatch, (width - TextWidth(label, kLabelSize)) / 2, (height - TextHeight(label, kLabelSize)) / 2, label,
             kLabelSize, InkOn(colour));
    return swatch;
}

Image LineOverScene(Tour &tour) {
    Image scene = tour.Picture("surface-scene", kFactor);
    // Runs from the middle of the first pixel, (8, 8), to the middle of the eighth, (120, 8).
    DrawLine(scene, Enlarged(kLineFrom[0]), Enlarged(kLineFrom[1]), Enlarged(kLineTo[0]), Enlarged(kLineTo[1]), 4,
             kMarkColour);
    return scene;
}

Image RegionOverScene(Tour &tour) {
    Image scene = tour.Picture("surface-scene", kFactor);
    int32_t left = static_cast<int32_t>(Enlarged(kRegionLeftTop[0]));
    int32_t top = static_cast<int32_t>(Enlarged(kRegionLeftTop[1]));
    // Since colours sit at pixel middles, the region runs from the middle of pixel (2, 1), at (40,
    // 24), to (104, 72). The rectangle passed reaches one pixel further on each side, 39 to 105
    // across and 23 to 73 down, to allow for the stroke of 3.
    OutlineRect(scene, left - 1, top - 1, static_cast<int32_t>(kRegionSize[0] * kFactor) + 3,
                static_cast<int32_t>(kRegionSize[1] * kFactor) + 3, 3, kMarkColour);
    return scene;
}

// The scene with the square between the four neighbours' middles and a dot
// at the position sampled.
Image SampleOverScene(Tour &tour) {
    Image scene = tour.Picture("surface-scene", kFactor);
    // For (3.25, 2.5) the square spans 56 to 72 across and 40 to 56 down, one enlarged pixel each
    // way.
    double left = Enlarged(std::floor(kSampleAt[0])), top = Enlarged(std::floor(kSampleAt[1]));
    double right = left + kFactor, bottom = top + kFactor;
    DrawLine(scene, left, top, right, top, 2, kMarkColour);
    DrawLine(scene, right, top, right, bottom, 2, kMarkColour);
    DrawLine(scene, right, bottom, left, bottom, 2, kMarkColour);
    DrawLine(scene, left, bottom, left, top, 2, kMarkColour);
    // A line without length, made visible by its thickness alone, at (60, 48): a quarter of the
    // way across the square and halfway down.
    DrawLine(scene, Enlarged(kSampleAt[0]), Enlarged(kSampleAt[1]), Enlarged(kSampleAt[0]), Enlarged(kSampleAt[1]),
             7, kMarkColour);
    return scene;
}

// The four neighbours of the position in their colours, each with its
// weight: the nearness on each axis multiplied.
Image Neighbours(Tour &tour) {
    // Loaded at its own size, as the colours are looked up by the scene's co-ordinates.
    Image scene = tour.Picture("surface-scene");
    int32_t ix = static_cast<int32_t>(kSampleAt[0]), iy = static_cast<int32_t>(kSampleAt[1]);
    // The fractions are the distances from the left and upper neighbours, here 0.25 and 0.5.
    double fx = kSampleAt[0] - ix, fy = kSampleAt[1] - iy;
    Image grid = Blank(2 * kSwatch + 4, 2 * kSwatch + 4, kBackground);
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) {
            // The nearer neighbour weighs more: (3, 2) and (3, 3) get 0.75 * 0.5 = 0.375, (4, 2)
            // and (4, 3) get 0.25 * 0.5 = 0.125. The four always add up to 1.
            double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            char label[48];
            std::snprintf(label, sizeof label, "(%d, %d)\nx %g", ix + i, iy + j, weight);
            Paste(grid, Swatch(kSwatch, kSwatch, PixelOf(scene, ix + i, iy + j), label), i * (kSwatch + 4),
                  j * (kSwatch + 4));
        }
    return grid;
}

Image Histogram(Tour &tour) {
    std::array<int64_t, 256> counts{};
    // A histogram that is not found leaves all counters at 0; the chart is still drawn, and
    // tour.ok carries the failure.
    if (!ReadHistogram(tour.printed, "red histogram under the mask:", counts)) {
        std::fprintf(stderr, "doc-pictures: no histogram in surface.txt\n");
        tour.ok = false;
    }
    return BarChart(counts, 2, 96, 0x00B00000, "pixels", "red value");
}

// Hands back two things, the swatch and through `title` the text above it, because the colour read
// belongs in both.
Image Sampled(Tour &tour, std::string &title) {
    uint32_t colour = 0;
    if (!ReadColour(tour.printed, kSampleLine, colour)) {
        std::fprintf(stderr, "doc-pictures: no \"%s\" in surface.txt\n", kSampleLine);
        tour.ok = false;
    }
    title = std::string("kpl_GetPixel(3.25, 2.5)\n= ") + Hex(colour);
    // As large as the grid Neighbours makes, 148 x 148, so the two match side by side.
    return Swatch(2 * kSwatch + 4, 2 * kSwatch + 4, colour, "");
}

// A picture that is not there: an empty box saying Nil.
Image NilPicture(int32_t width, int32_t height) { return Swatch(width, height, kBackground, "Nil"); }

}  // namespace

std::vector<NamedPicture> SurfaceSheets(Tour &tour) {
    // Reads and enlarges the file anew on each call, so a panel never shares pixels with another.
    auto scene = [&] { return tour.Picture("surface-scene", kFactor); };
    auto picture = [&](const char *name) { return tour.Picture(name, kFactor); };
    std::string sampledTitle;
    // Has to come before the list below, which copies sampledTitle: by then the title must be
    // filled in.
    Image sampled = Sampled(tour, sampledTitle);
    // In each sheet the first group holds what goes into a call and the second what comes out. Six
    // pictures of 128 pixels, as in masked-blend, need 768 and so go beyond kSheetWidth, which
    // makes Sheet use more than one row.
    return {
        {"get-pixel", Sheet({{{{"the picture\nat (3.25, 2.5)", SampleOverScene(tour)}}},
                             {{{"its four neighbours\nand their weights", Neighbours(tour)},
                               {sampledTitle, sampled}}}})},
        {"planes", Sheet({{{{"the picture", scene()}}},
                          {{{"kpl_GetPlanePicture(0, False)", picture("surface-plane-red")},
                            {"kpl_GetPlanePicture(1, True)", picture("surface-plane-green-grey")}}}})},
        {"channel-order", Sheet({{{{"the picture", scene()}}},
                                 {{{"kpl_ChangeRGBtoBGR", picture("surface-bgr")},
                                   {"kpl_ChangeRGBOrder(1, 2, 0)", picture("surface-order-120")}}}})},
        {"line-profile", Sheet({{{{"Pt1 (0, 0) to Pt2 (7, 0)", LineOverScene(tour)}}},
                                {{{"kpl_GetLinePicture(Pt1, Pt2, 2)\n14 x 1 pixels", picture("surface-line")}}}})},
        {"scaled-region", Sheet({{{{"LeftTop (2, 1)\nWidthHeight (4, 3)", RegionOverScene(tour)}}},
                                 {{{"kpl_GetPicture(LeftTop, WidthHeight, 2)\n8 x 6 pixels",
                                    picture("surface-region")}}}})},
        {"histogram", Sheet({{{{"the picture", scene()}, {"Area: black is counted", picture("surface-mask")}}},
                             {{{"kpl_GetIntensityDistribution(0, Area)", Histogram(tour)}}}})},
        {"masked-blend", Sheet({{{{"the picture", scene()},
                                  {"Source", picture("surface-bgr")},
                                  {"Mask", picture("surface-mask")}}},
                                {{{"kpl_DrawPicture\n(Source, Mask)", picture("surface-blend-masked")},
                                  {"kpl_DrawPicture\n(Source, 0.5)", picture("surface-blend-half")},
                                  {"kpl_DrawPicture\n(white, Mask, 0.5)", picture("surface-blend-white-masked-half")}}}})},
        {"merge-blocks", Sheet({{{{"r: red bytes", picture("surface-plane-red-grey")},
                                  {"g: green bytes", picture("surface-plane-green-grey")},
                                  {"b: blue bytes", picture("surface-plane-blue-grey")}}},
                                {{{"kpl_MergePlaneMemoryBlock\n(8, 6, r, g, b)", scene()}}}})},
        {"merge-pictures", Sheet({{{{"r: the picture", scene()},
                                    {"g: Nil", NilPicture(8 * kFactor, 6 * kFactor)},
                                    {"b: the picture", scene()}}},
                                  {{{"kpl_MergePlanePicture\n(r, Nil, b)", picture("surface-merge-no-green")}}}})},
    };
}

}  // namespace pics
