#include "tools/doc-pictures/sheet.h"

#include <algorithm>

namespace pics {

namespace {

const int32_t kMargin = 8;        // around the whole sheet
const int32_t kGap = 8;           // between pictures of a group
const int32_t kGroupGap = 24;     // between groups
const int32_t kFrame = 1;         // so white pictures show on the background
const uint32_t kBackground = 0x00D8D8D8;
const uint32_t kFrameColour = 0x00404040;

}  // namespace

Image Sheet(const std::vector<Group> &groups) {
    int32_t width = 2 * kMargin, height = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) width += kGroupGap;
        const std::vector<Image> &pictures = groups[g].pictures;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (i > 0) width += kGap;
            width += pictures[i].width + 2 * kFrame;
            height = std::max(height, pictures[i].height + 2 * kFrame);
        }
    }
    Image sheet = Blank(width, height + 2 * kMargin, kBackground);
    int32_t x = kMargin;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) x += kGroupGap - kGap;
        for (const Image &picture : groups[g].pictures) {
            FillRect(sheet, x, kMargin, picture.width + 2 * kFrame, picture.height + 2 * kFrame, kFrameColour);
            Paste(sheet, picture, x + kFrame, kMargin + kFrame);
            x += picture.width + 2 * kFrame + kGap;
        }
    }
    return sheet;
}

}  // namespace pics
