#include "pictures/label_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pictures {

namespace {

// Left edge that keeps a label of `width` inside [0, area width]; a label
// wider than the picture starts at its left edge.
double insideLeft(double left, double width, double areaWidth)
{
    return std::max(0.0, std::min(left, areaWidth - width));
}

double insideTop(double top, double height, double areaHeight)
{
    return std::max(0.0, std::min(top, areaHeight - height));
}

bool clashes(double left, double width, int row, const std::vector<LabelBox>& placed, double gap)
{
    for (const LabelBox& other : placed) {
        if (other.row != row)
            continue;
        if (left < other.left + other.width + gap && other.left < left + width + gap)
            return true;
    }
    return false;
}

}  // namespace

std::vector<LabelBox> placeLabels(const std::vector<LabelBox>& labels, const LabelArea& area)
{
    std::vector<LabelBox> out = labels;
    std::vector<LabelBox> placed;  // the labels placed so far, for the clash tests
    std::vector<std::size_t> crowded;
    // First every label that fits where it was given (inside the picture),
    // so that one crowded label never pushes others from their own places.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        LabelBox& box = out[i];
        box.left = insideLeft(box.left, box.width, area.width);
        if (box.row < 0) {
            box.top = insideTop(box.top, box.height, area.height);
            continue;  // above the axis: no row to share
        }
        if (clashes(box.left, box.width, box.row, placed, area.gap)) {
            crowded.push_back(i);
            continue;
        }
        placed.push_back(box);
    }
    for (std::size_t i : crowded) {
        LabelBox& box = out[i];
        const LabelBox wanted = labels[i];
        const double h = wanted.height;
        const auto rowTop = [&](int row) { return area.firstRowTop + row * h; };
        int lastRow = wanted.row;
        while (rowTop(lastRow + 1) + h <= area.height)
            ++lastRow;
        // Rows in the order they are tried: the label's own, the ones below
        // it, then the ones above it.
        std::vector<int> rows = {wanted.row};
        for (int r = wanted.row + 1; r <= lastRow; ++r)
            rows.push_back(r);
        for (int r = wanted.row - 1; r >= 0; --r)
            rows.push_back(r);

        bool done = false;
        for (int r : rows) {
            if (!clashes(box.left, box.width, r, placed, area.gap)) {
                box.row = r;
                box.top = r == wanted.row ? wanted.top : rowTop(r);
                done = true;
                break;
            }
        }
        if (!done) {
            // Every row is taken at this column: the nearest free place along
            // a row, beside one of the labels already there.
            const double from = box.left;
            double bestShift = std::numeric_limits<double>::infinity();
            for (int r : rows) {
                for (const LabelBox& other : placed) {
                    if (other.row != r)
                        continue;
                    for (double left : {other.left + other.width + area.gap, other.left - area.gap - box.width}) {
                        if (left < 0.0 || left + box.width > area.width)
                            continue;
                        const double shift = std::fabs(left - from);
                        if (shift < bestShift && !clashes(left, box.width, r, placed, area.gap)) {
                            bestShift = shift;
                            box.row = r;
                            box.left = left;
                            box.top = r == wanted.row ? wanted.top : rowTop(r);
                            done = true;
                        }
                    }
                }
            }
        }
        // Otherwise the picture is too small for any free place: the label
        // stays in its own row, inside the picture.
        placed.push_back(box);
    }
    return out;
}

}  // namespace pictures
