// The trace plot of the main chains: iteration against rho, one colour per
// chain, with a legend, drawn into a bitmap of a given size.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class QPaintDevice;
class QPainter;

#include <span>
#include <vector>

namespace pictures {

// The colour of chain i (from 0); four distinct ones, then they repeat.
QColor traceColour(std::size_t chain);

// Chains of any lengths (the longest sets the iteration axis); an empty set
// gives the frame alone. The rho axis spans the draws' range with a margin.
QImage traceImage(std::span<const std::vector<double>> chains, QSize size);

// The same picture over the whole of any device `g` paints on (a bitmap, an
// SVG or a PDF page).
void paintTrace(QPainter& g, QPaintDevice& device, std::span<const std::vector<double>> chains);

}  // namespace pictures
