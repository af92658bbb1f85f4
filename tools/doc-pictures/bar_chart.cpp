/*
 * Lays out and draws a histogram in one pass. The sizes come first, from the measured labels and
 * titles, because the image must exist at its full size before anything is drawn. The scale, bars,
 * axes and value labels follow in that order, later ones covering earlier ones, and the turned
 * count title is pasted in last.
 */
#include "tools/doc-pictures/bar_chart.h"

#include <algorithm>
#include <vector>

#include "tools/doc-pictures/style.h"
#include "tools/doc-pictures/text.h"

namespace pics {

namespace {

const int32_t kPad = 6;   // between the plot's parts and its edges
const int32_t kTick = 4;  // marks beside and below the axes
const uint32_t kAxis = 0x00000000;
const uint32_t kGrid = 0x00E0E0E0;

// The counts marked on the scale: 0, the highest, and halfway when that is
// a whole number.
std::vector<int64_t> ScaleMarks(int64_t highest) {
    // A highest count of 10 marks 0, 5 and 10; 7 marks 0 and 7; 0 marks only 0.
    std::vector<int64_t> marks = {0};
    if (highest > 1 && highest % 2 == 0) marks.push_back(highest / 2);
    if (highest > 0) marks.push_back(highest);
    return marks;
}

}  // namespace

Image BarChart(const std::array<int64_t, 256> &counts, int32_t barWidth, int32_t height, uint32_t barColour,
               const std::string &countTitle, const std::string &valueTitle) {
    int64_t highest = *std::max_element(counts.begin(), counts.end());
    std::vector<int64_t> marks = ScaleMarks(highest);
    int32_t labels = TextWidth(std::to_string(highest), kLabelSize);
    // The title will be turned a quarter, so its height is what it takes up in width.
    int32_t left = kPad + TextHeight(countTitle, kLabelSize) + kPad + labels + kTick;  // the plot's left edge
    int32_t top = kPad + kLabelSize / 2;
    int32_t base = top + height;                   // the row of the base line
    int32_t plotWidth = 256 * barWidth + 1;
    // The label under 255 is centred on its tick, so up to half of it can reach past the plot.
    int32_t width = left + plotWidth + kPad + TextWidth("255", kLabelSize) / 2;
    int32_t below = base + 1 + kTick + TextHeight("0", kLabelSize) + TextHeight(valueTitle, kLabelSize) + kPad;
    Image chart = Blank(width, below, kPaper);

    // With height 100 and highest 8, a count of 4 lies 50 rows above the base. The product is
    // 64-bit and divided last; rounding down means that a very small count can get no bar at all.
    // The test for 0 avoids a division by zero.
    auto rowOf = [&](int64_t count) { return highest > 0 ? base - static_cast<int32_t>(count * height / highest) : base; };
    for (int64_t mark : marks) {
        int32_t y = rowOf(mark);
        // Grid lines come before the bars, which then cover them.
        if (mark > 0) FillRect(chart, left, y, plotWidth, 1, kGrid);
        FillRect(chart, left - kTick, y, kTick, 1, kAxis);
        std::string label = std::to_string(mark);
        DrawText(chart, left - kTick - 2 - TextWidth(label, kLabelSize), y - kLabelSize / 2, label, kLabelSize, kInk);
    }
    for (int32_t v = 0; v < 256; ++v)
        if (highest > 0 && counts[v] > 0)
            FillRect(chart, left + v * barWidth, rowOf(counts[v]), barWidth, base - rowOf(counts[v]), barColour);
    FillRect(chart, left, base, plotWidth, 1, kAxis);
    // One row more than `height`, so that the axis meets the base line.
    FillRect(chart, left - 1, top, 1, height + 1, kAxis);
    for (int32_t v : {0, 64, 128, 192, 255}) {
        int32_t x = left + v * barWidth;
        FillRect(chart, x, base + 1, 1, kTick, kAxis);
        std::string label = std::to_string(v);
        DrawText(chart, x - TextWidth(label, kLabelSize) / 2, base + 1 + kTick, label, kLabelSize, kInk);
    }
    DrawText(chart, left + (plotWidth - TextWidth(valueTitle, kLabelSize)) / 2,
             base + 1 + kTick + TextHeight("0", kLabelSize), valueTitle, kLabelSize, kInk);
    // The count's title reads upward beside the scale.
    Image title = Blank(TextWidth(countTitle, kLabelSize), TextHeight(countTitle, kLabelSize), kPaper);
    DrawText(title, 0, 0, countTitle, kLabelSize, kInk);
    Image turned = TurnLeft(title);
    Paste(chart, turned, kPad, top + (height - turned.height) / 2);
    return chart;
}

}  // namespace pics
