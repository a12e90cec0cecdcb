/*
 * Checks placeLabels, which takes label boxes and a picture area and returns the boxes in the same
 * order, shifted where needed. The first test compares each result with an exact expected box
 * through sameBox and prints both with show on a mismatch. The second has no expected positions:
 * it piles labels up and checks the rules the result must keep.
 */
#include "pictures/label_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pictures::LabelArea;
using pictures::LabelBox;

// 600 x 300 picture, rows of 20 below the axis from 240: rows 0, 1 and 2 fit.
const LabelArea kArea{600.0, 300.0, 240.0, 8.0};

// Exact comparison works here because the tables hold whole numbers, which doubles add and
// subtract without rounding.
bool sameBox(const LabelBox& a, const LabelBox& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.row == b.row;
}

std::string show(const LabelBox& b)
{
    std::string text = "(";  // appended, as GCC 12 wrongly warns about "(" + a temporary string
    text += std::to_string(b.left) + ", " + std::to_string(b.top) + ", row " + std::to_string(b.row) + ")";
    return text;
}

// A box at 570 of width 60 would end at 630, so it moves left to 540. Beside a label at 100 of
// width 50 the first free place is 100 + 50 + 8 = 158, so 154 is too close. From row 2 there is no
// way down, as row 3 would end at 320, past the height of 300. A box wider than the picture gets
// left 0 and overruns on the right.
TEST(PlaceLabels, EachCaseMovesOnlyWhatCollidesOrStandsOut)
{
    const struct {
        const char* name;
        std::vector<LabelBox> in;
        std::vector<LabelBox> out;
    } rows[] = {
        {"apart: unchanged",
         {{10, 240, 50, 20, 0}, {300, 240, 50, 20, 0}, {100, 260, 50, 20, 1}, {200, 100, 80, 20, -1}},
         {{10, 240, 50, 20, 0}, {300, 240, 50, 20, 0}, {100, 260, 50, 20, 1}, {200, 100, 80, 20, -1}}},
        {"cut off at the left", {{-30, 240, 60, 20, 0}}, {{0, 240, 60, 20, 0}}},
        {"cut off at the right", {{570, 240, 60, 20, 0}}, {{540, 240, 60, 20, 0}}},
        {"above the axis, cut off at the left and the top", {{-5, -3, 60, 20, -1}}, {{0, 0, 60, 20, -1}}},
        {"wider than the picture", {{-100, 240, 800, 20, 0}}, {{0, 240, 800, 20, 0}}},
        {"overlap: the later one moves a row down",
         {{100, 240, 50, 20, 0}, {120, 240, 50, 20, 0}},
         {{100, 240, 50, 20, 0}, {120, 260, 50, 20, 1}}},
        {"closer than the gap counts as touching",
         {{100, 240, 50, 20, 0}, {154, 240, 50, 20, 0}},
         {{100, 240, 50, 20, 0}, {154, 260, 50, 20, 1}}},
        {"just the gap apart stays",
         {{100, 240, 50, 20, 0}, {158, 240, 50, 20, 0}},
         {{100, 240, 50, 20, 0}, {158, 240, 50, 20, 0}}},
        {"rows below taken: a row above",
         {{100, 260, 50, 20, 1}, {100, 280, 50, 20, 2}, {110, 280, 50, 20, 2}},
         {{100, 260, 50, 20, 1}, {100, 280, 50, 20, 2}, {110, 240, 50, 20, 0}}},
        {"every row taken: beside the nearest label",
         {{100, 240, 50, 20, 0}, {100, 260, 50, 20, 1}, {100, 280, 50, 20, 2}, {110, 240, 50, 20, 0}},
         {{100, 240, 50, 20, 0}, {100, 260, 50, 20, 1}, {100, 280, 50, 20, 2}, {158, 240, 50, 20, 0}}},
        {"labels above the axis never move for each other",
         {{100, 100, 50, 20, -1}, {110, 100, 50, 20, -1}},
         {{100, 100, 50, 20, -1}, {110, 100, 50, 20, -1}}},
    };
    for (const auto& r : rows) {
        const std::vector<LabelBox> got = pictures::placeLabels(r.in, kArea);
        ASSERT_EQ(got.size(), r.out.size()) << r.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(sameBox(got[i], r.out[i])) << r.name << ", label " << i << ": " << show(got[i])
                                                   << " instead of " << show(r.out[i]);
    }
}

// Seven labels piled on one column, as near rho = -1: all inside, none
// closer than the gap to another of its row.
TEST(PlaceLabels, PiledLabelsEndInsideAndApart)
{
    // Boxes start at column - 30 and are 60 wide: 0 sticks out on the left, 30 just touches that
    // edge, and 590 ends at 620, past 600.
    for (double column : {0.0, 30.0, 300.0, 590.0}) {
        std::vector<LabelBox> in;
        // Seven fit even in a single row: 7 * 60 + 6 * 8 = 468 of 600.
        for (int k = 0; k < 7; ++k)
            in.push_back({column - 30, 240 + 20.0 * (k % 3), 60, 20, k % 3});
        const std::vector<LabelBox> got = pictures::placeLabels(in, kArea);
        for (std::size_t i = 0; i < got.size(); ++i) {
            const LabelBox& a = got[i];
            EXPECT_GE(a.left, 0.0) << column;
            EXPECT_LE(a.left + a.width, kArea.width) << column;
            EXPECT_LE(a.top + a.height, kArea.height) << column;
            EXPECT_EQ(a.top, kArea.firstRowTop + 20.0 * a.row) << column;
            for (std::size_t j = 0; j < i; ++j) {
                const LabelBox& b = got[j];
                if (a.row == b.row) {
                    // Input order does not settle which label ends up on the left, so either side
                    // will do.
                    EXPECT_TRUE(a.left >= b.left + b.width + kArea.gap || b.left >= a.left + a.width + kArea.gap)
                        << column << ": labels " << j << " and " << i;
                }
            }
        }
    }
}

}  // namespace
