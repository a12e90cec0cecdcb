// Keeps the graph's labels readable where the marks crowd together, as they
// do for a posterior piled up near rho = -1 or +1: every label stays wholly
// inside the picture, and a label that would touch an earlier one of its row
// below the axis moves to a free row (or, with every row taken there, along
// its row to the nearest free place). Labels that collide with nothing keep
// exactly the place they were given, so the ordinary picture is unchanged.
//
// Plain geometry in pixels, so that it can be checked without a window.
#pragma once

#include <vector>

namespace pictures {

struct LabelBox {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    // Row below the axis (0 is the first, whose top is LabelArea::firstRowTop;
    // row k stands k label heights lower), or -1 for a label that keeps its
    // own line (the MAP, the mean, the interval caption).
    int row = -1;
};

struct LabelArea {
    double width = 0.0;        // of the picture
    double height = 0.0;
    double firstRowTop = 0.0;  // of the rows below the axis
    double gap = 0.0;          // least space between two labels of a row
};

// The labels, in drawing order, moved where needed. Rows are used only as far
// as they fit wholly into the picture; the design rows of the input always
// count as available.
std::vector<LabelBox> placeLabels(const std::vector<LabelBox>& labels, const LabelArea& area);

}  // namespace pictures
