#include "tools/doc-pictures/sheet.h"

#include <algorithm>

#include "tools/doc-pictures/style.h"
#include "tools/doc-pictures/text.h"

namespace pics {

namespace {

const int32_t kMargin = 8;        // around the whole sheet
const int32_t kGap = 16;          // between panels of a group
const int32_t kGroupGap = 32;     // between groups
const int32_t kFrame = 1;         // so white pictures show on the background
const int32_t kTitleGap = 4;      // between a title and its picture

int32_t ColumnWidth(const Panel &panel) {
    return std::max(panel.picture.width + 2 * kFrame, TextWidth(panel.title, kTitleSize));
}

}  // namespace

Image Sheet(const std::vector<Group> &groups) {
    int32_t width = 2 * kMargin, titles = 0, pictures = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) width += kGroupGap;
        const std::vector<Panel> &panels = groups[g].panels;
        for (size_t i = 0; i < panels.size(); ++i) {
            if (i > 0) width += kGap;
            width += ColumnWidth(panels[i]);
            titles = std::max(titles, TextHeight(panels[i].title, kTitleSize));
            pictures = std::max(pictures, panels[i].picture.height + 2 * kFrame);
        }
    }
    int32_t pictureTop = kMargin + titles + kTitleGap;
    Image sheet = Blank(width, pictureTop + pictures + kMargin, kBackground);
    int32_t x = kMargin;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) x += kGroupGap - kGap;
        for (const Panel &panel : groups[g].panels) {
            int32_t column = ColumnWidth(panel);
            DrawText(sheet, x + (column - TextWidth(panel.title, kTitleSize)) / 2, kMargin, panel.title, kTitleSize,
                     kInk);
            int32_t left = x + (column - panel.picture.width - 2 * kFrame) / 2;
            FillRect(sheet, left, pictureTop, panel.picture.width + 2 * kFrame, panel.picture.height + 2 * kFrame,
                     kFrameColour);
            Paste(sheet, panel.picture, left + kFrame, pictureTop + kFrame);
            x += column + kGap;
        }
    }
    return sheet;
}

}  // namespace pics
