/*
 * Arranges titled pictures into rows and draws them on one image. Rows first decides which groups
 * share a row, splitting a group that is too wide by itself; Sheet then adds up the rows' sizes,
 * makes the image and has DrawRow fill it from the top. Measuring and drawing use the same helpers
 * and gaps, so a change to the spacing in DrawRow needs the same change in the width and height
 * functions, or pictures would be cut off at the edge.
 */
#include "tools/doc-pictures/sheet.h"

#include <algorithm>

#include "tools/doc-pictures/style.h"
#include "tools/doc-pictures/text.h"

namespace pics {

namespace {

const int32_t kMargin = 8;        // around the whole sheet
const int32_t kGap = 16;          // between panels of a group
const int32_t kGroupGap = 32;     // between groups
const int32_t kRowGap = 16;       // between rows
const int32_t kFrame = 1;         // so white pictures show on the background
const int32_t kTitleGap = 4;      // between a title and its picture

int32_t ColumnWidth(const Panel &panel) {
    // A title wider than its framed picture sets the column's width.
    return std::max(panel.picture.width + 2 * kFrame, TextWidth(panel.title, kTitleSize));
}

int32_t GroupWidth(const Group &group) {
    int32_t width = 0;
    for (const Panel &panel : group.panels) width += ColumnWidth(panel);
    // The test for an empty group keeps the unsigned size() - 1 from wrapping round. Three panels
    // have two gaps, 32 pixels.
    return width + kGap * static_cast<int32_t>(group.panels.size() > 0 ? group.panels.size() - 1 : 0);
}

int32_t RowWidth(const std::vector<Group> &row) {
    // Both margins are included, so the result compares directly with kSheetWidth.
    int32_t width = 2 * kMargin;
    for (size_t g = 0; g < row.size(); ++g) width += (g > 0 ? kGroupGap : 0) + GroupWidth(row[g]);
    return width;
}

// A group as rows of its own: the fewest that fit, the panels shared out
// evenly, the first rows taking one more where they do not share evenly.
std::vector<Group> SplitGroup(const Group &group) {
    size_t count = group.panels.size();
    for (size_t rows = 1; rows < count; ++rows) {
        std::vector<Group> pieces;
        size_t from = 0;
        bool fit = true;
        for (size_t r = 0; r < rows; ++r) {
            // Seven panels in 3 rows give 7 / 3 = 2 each with 1 left over, so the rows take 3, 2
            // and 2.
            size_t take = count / rows + (r < count % rows ? 1 : 0);
            Group piece;
            piece.panels.assign(group.panels.begin() + from, group.panels.begin() + from + take);
            from += take;
            fit = fit && RowWidth({piece}) <= kSheetWidth;
            pieces.push_back(piece);
        }
        if (fit) return pieces;
    }
    // No even split fitted, so each panel gets its own row, even one that is wider than the
    // sheet's limit by itself.
    std::vector<Group> single;
    for (const Panel &panel : group.panels) single.push_back(Group{{panel}});
    return single;
}

std::vector<std::vector<Group>> Rows(const std::vector<Group> &groups) {
    std::vector<std::vector<Group>> rows;
    for (const Group &group : groups) {
        if (RowWidth({group}) > kSheetWidth) {
            // The pieces stay on separate rows, though the next group may still join the last of
            // them.
            for (const Group &piece : SplitGroup(group)) rows.push_back({piece});
            continue;
        }
        if (!rows.empty()) {
            // The group is tried on a copy, so the row stays as it was when the result is too
            // wide.
            std::vector<Group> wider = rows.back();
            wider.push_back(group);
            if (RowWidth(wider) <= kSheetWidth) {
                rows.back() = wider;
                continue;
            }
        }
        rows.push_back({group});
    }
    return rows;
}

// The tallest title in the row counts, so that all its pictures start at the same height.
int32_t TitlesHeight(const std::vector<Group> &row) {
    int32_t height = 0;
    for (const Group &group : row)
        for (const Panel &panel : group.panels) height = std::max(height, TextHeight(panel.title, kTitleSize));
    return height;
}

int32_t PicturesHeight(const std::vector<Group> &row) {
    int32_t height = 0;
    for (const Group &group : row)
        for (const Panel &panel : group.panels) height = std::max(height, panel.picture.height + 2 * kFrame);
    return height;
}

// One row with its titles' top at `top`.
void DrawRow(Image &sheet, const std::vector<Group> &row, int32_t top) {
    int32_t pictureTop = top + TitlesHeight(row) + kTitleGap;
    int32_t x = kMargin;
    for (size_t g = 0; g < row.size(); ++g) {
        // The panel before has already moved x on by kGap, so only the rest, 32 - 16, is added.
        if (g > 0) x += kGroupGap - kGap;
        for (const Panel &panel : row[g].panels) {
            int32_t column = ColumnWidth(panel);
            DrawText(sheet, x + (column - TextWidth(panel.title, kTitleSize)) / 2, top, panel.title, kTitleSize, kInk);
            int32_t left = x + (column - panel.picture.width - 2 * kFrame) / 2;
            // The frame is a filled rectangle; the picture pasted over it leaves a border of
            // kFrame pixels.
            FillRect(sheet, left, pictureTop, panel.picture.width + 2 * kFrame, panel.picture.height + 2 * kFrame,
                     kFrameColour);
            Paste(sheet, panel.picture, left + kFrame, pictureTop + kFrame);
            x += column + kGap;
        }
    }
}

int32_t RowHeight(const std::vector<Group> &row) { return TitlesHeight(row) + kTitleGap + PicturesHeight(row); }

}  // namespace

Image Sheet(const std::vector<Group> &groups) {
    std::vector<std::vector<Group>> rows = Rows(groups);
    int32_t width = 0, height = 2 * kMargin;
    for (size_t r = 0; r < rows.size(); ++r) {
        width = std::max(width, RowWidth(rows[r]));
        height += (r > 0 ? kRowGap : 0) + RowHeight(rows[r]);
    }
    Image sheet = Blank(width, height, kBackground);
    int32_t top = kMargin;
    for (const std::vector<Group> &row : rows) {
        DrawRow(sheet, row, top);
        // The gap added after the last row is not used; the height above counts gaps only between
        // rows.
        top += RowHeight(row) + kRowGap;
    }
    return sheet;
}

}  // namespace pics
