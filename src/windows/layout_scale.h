// The windows give their layout in pixels of a design font cell (the average
// character width and the line height of the font they were drawn with) and
// scale it to the font they actually get, so that text keeps fitting.
#pragma once

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRect>

#include <cmath>

namespace windows {

class LayoutScale {
public:
    // Whole-pixel metrics of the font against a design cell of cellWidth x cellHeight.
    static LayoutScale of(const QFontMetrics& metrics, double cellWidth, double cellHeight)
    {
        return LayoutScale(metrics.averageCharWidth() / cellWidth, metrics.height() / cellHeight);
    }
    // Fractional metrics of the font against the design cell.
    static LayoutScale of(const QFontMetricsF& metrics, double cellWidth, double cellHeight)
    {
        return LayoutScale(metrics.averageCharWidth() / cellWidth, metrics.height() / cellHeight);
    }

    // Design units across and down, rounded half away from zero.
    int x(double v) const { return static_cast<int>(std::lround(v * sx_)); }
    int y(double v) const { return static_cast<int>(std::lround(v * sy_)); }
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(x(left), y(top), x(width), y(height));
    }

private:
    LayoutScale(double sx, double sy) : sx_(sx), sy_(sy) {}
    double sx_;
    double sy_;
};

}  // namespace windows
