#include "pictures/trace_plot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/number_text.h"
#include "pictures/axis_ticks.h"

namespace pictures {

namespace {

// Four colours told apart also by most colour-blind readers (Okabe and Ito).
const QColor kColours[] = {QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115), QColor(204, 121, 167)};

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// At most five steps across the rho axis (two to six ticks); on the
// iteration axis, whose labels are whole numbers, at most eight.
constexpr int kRhoIntervals = 5;
constexpr int kIterationIntervals = 8;

// Enough decimals to tell the ticks of this step apart.
int decimalsFor(double step) { return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6); }

}  // namespace

QColor traceColour(std::size_t chain) { return kColours[chain % std::size(kColours)]; }

QImage traceImage(std::span<const std::vector<double>> chains, QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter g(&image);
    paintTrace(g, image, chains);
    g.end();
    return image;
}

void paintTrace(QPainter& g, QPaintDevice& device, std::span<const std::vector<double>> chains)
{
    const QSize size(device.width(), device.height());
    g.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont font = g.font();
    font.setPixelSize(std::clamp(size.height() / 45, 10, 16));
    g.setFont(font);
    const QFontMetricsF fm(font, &device);

    std::size_t iterations = 0;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const auto& c : chains) {
        iterations = std::max(iterations, c.size());
        for (const double v : c) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!(lo <= hi)) {
        lo = -1.0;
        hi = 1.0;
    }
    // A margin of a twentieth of the range, and some range for chains that never moved.
    const double pad = hi > lo ? (hi - lo) / 20.0 : 0.01;
    lo -= pad;
    hi += pad;

    const platform::RegionalSymbols& symbols = platform::userSymbols();
    const double step = roundStep(hi - lo, kRhoIntervals);
    const int decimals = decimalsFor(step);
    const double labelWidth = fm.horizontalAdvance(qs(platform::formatFixed(-0.888888, decimals, symbols))) + 8.0;
    const QString lastIteration = qs(platform::formatInteger(static_cast<std::int64_t>(iterations), symbols));
    const double rightMargin = fm.horizontalAdvance(lastIteration) / 2.0 + 8.0;
    const QRectF plot(labelWidth + 4.0, fm.height() * 2.0, size.width() - labelWidth - 4.0 - rightMargin,
                      size.height() - fm.height() * 4.5);
    auto px = [&](double i) { return plot.left() + plot.width() * i / std::max<double>(iterations - 1, 1); };
    auto py = [&](double v) { return plot.bottom() - plot.height() * (v - lo) / (hi - lo); };

    g.setPen(QPen(Qt::black, 1));
    g.drawRect(plot);
    for (const double v : roundTicks(lo, hi, kRhoIntervals)) {
        const QString text = qs(platform::formatFixed(v, decimals, symbols));
        g.drawLine(QPointF(plot.left() - 4.0, py(v)), QPointF(plot.left(), py(v)));
        g.drawText(QRectF(0, py(v) - fm.height() / 2, labelWidth, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // Iterations count from 1 at the axis's left end.
    for (const double t : roundTicks(1.0, std::max<double>(iterations, 1), kIterationIntervals)) {
        const double i = t - 1.0;
        const QString it = qs(platform::formatInteger(std::llround(t), symbols));
        g.drawLine(QPointF(px(i), plot.bottom()), QPointF(px(i), plot.bottom() + 4.0));
        g.drawText(QRectF(px(i) - 40.0, plot.bottom() + 5.0, 80.0, fm.height()), Qt::AlignHCenter | Qt::AlignTop, it);
    }
    g.drawText(QRectF(plot.left(), plot.bottom() + fm.height() + 6.0, plot.width(), fm.height()), Qt::AlignHCenter,
               QStringLiteral("iteration"));
    g.drawText(QRectF(4.0, 2.0, labelWidth, fm.height()), Qt::AlignLeft, QStringLiteral("rho"));

    // Without antialiasing every pixel of a trace has its chain's exact
    // colour, which keeps crossing chains apart where they overlap.
    g.setClipRect(plot);
    g.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t c = 0; c < chains.size(); ++c) {
        QPainterPath path;
        for (std::size_t i = 0; i < chains[c].size(); ++i) {
            const QPointF p(px(static_cast<double>(i)), py(chains[c][i]));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        g.setPen(QPen(traceColour(c), 1.0));
        g.drawPath(path);
    }
    g.setClipping(false);

    // The legend above the plot, one swatch and name per chain.
    double x = plot.left();
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const QString name = QStringLiteral("Chain ") + qs(platform::formatInteger(static_cast<std::int64_t>(c + 1), symbols));
        g.fillRect(QRectF(x, fm.height() * 0.5, fm.height() * 1.5, fm.height() * 0.6), traceColour(c));
        x += fm.height() * 1.8;
        g.setPen(Qt::black);
        g.drawText(QPointF(x, fm.height() * 1.2), name);
        x += fm.horizontalAdvance(name) + fm.height();
    }
}

}  // namespace pictures
