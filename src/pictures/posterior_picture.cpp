#include "pictures/posterior_picture.h"

#include "platform/number_text.h"
#include "platform/qt_locale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// Labels are in the user's own notation, also where the report is not.
QString fixed3(double v) { return qs(platform::formatFixed(v, 3, platform::systemRegionalSymbols())); }

// The graph window saves its picture at the size it has on the screen, whose
// shorter side is at most a 4K screen's 2160 rows: up to there every line
// keeps the width it was designed with. A larger picture (a poster made
// with --size) widens its lines in proportion, as its text grows with it.
constexpr double kLargestWindowSide = 2160.0;

int lineWidth(int designed, const pictures::PictureFrame& f)
{
    const double scale = std::max(1.0, std::min(f.pw, f.ph) / kLargestWindowSide);
    return static_cast<int>(std::lround(designed * scale));
}

// The labels' font: as many pixels as a twentieth of the frame's height, as
// designed, unless the widest label (the interval's caption) would then be
// wider than the picture, as in a tall and narrow one; then the largest size
// at which it fits, so that no label is cut at the picture's edge.
QFont labelFont(const engine::DensityPass& p, const pictures::PictureFrame& f, QPaintDevice& device)
{
    QFont font(QString::fromUtf8("ＭＳ ゴシック"));
    int pixels = std::max(f.pos_y(0) - f.pos_y(0.05), 1);
    for (;;) {
        font.setPixelSize(pixels);
        double widest = 0.0;
        for (const pictures::PictureLabel& l : pictures::pictureLabels(p, f, QFontMetricsF(font, &device)))
            widest = std::max(widest, l.box.width);
        if (widest <= f.pw || pixels == 1)
            return font;
        pixels = std::clamp(static_cast<int>(pixels * (f.pw / widest)), 1, pixels - 1);
    }
}

}  // namespace

std::vector<pictures::PictureLabel> pictures::pictureLabels(const engine::DensityPass& p, const PictureFrame& f,
                                                       const QFontMetricsF& fm)
{
    // Labels are measured as one line; `top` is a function of the label's
    // own height, and the text stands left-aligned in its measured box. They
    // are collected first (row: the row below the axis, -1 above it), placed
    // so that none is cut off or touches another, and drawn in this order.
    const auto pos_x = [&f](double x) { return f.pos_x(x); };
    const auto pos_y = [&f](double y) { return f.pos_y(y); };
    std::vector<PictureLabel> labels;
    auto label = [&](const QString& t, const QColor& colour, double column, auto top, int row = -1) {
        const QSizeF size = fm.size(Qt::TextSingleLine, t);
        labels.push_back({t, colour, {column - size.width() / 2, top(size.height()), size.width(), size.height(), row}});
    };
    const double row1 = pos_y(-0.04);
    const double aboveAxis = pos_y(0.04);
    label(fixed3(p.lower), Qt::black, pos_x(0), [&](double) { return row1; }, 0);
    label(fixed3(p.upper), Qt::black, pos_x(1), [&](double) { return row1; }, 0);
    label(fixed3(p.Q1), Qt::black, pos_x(p.position(p.Q1)), [&](double) { return row1; }, 0);
    label(fixed3(p.rho_MAP) + QStringLiteral("(MAP)"), Qt::black, pos_x(p.mapPosition()),
          [&](double h) { return aboveAxis - h; });
    label(fixed3(p.Med), Qt::black, pos_x(p.position(p.Med)), [&](double h) { return row1 + h; }, 1);
    label(fixed3(p.Q3), Qt::black, pos_x(p.position(p.Q3)), [&](double h) { return row1 + 2 * h; }, 2);

    label(QStringLiteral("95% HPD Intvl = [") + fixed3(p.L95) + QStringLiteral(", ") + fixed3(p.U95)
              + QStringLiteral("]"),
          Qt::black, pos_x(0.5), [&](double h) { return pos_y(1) - 2 * h; });
    label(fixed3(p.L95), Qt::blue, pos_x(p.position(p.L95)), [&](double h) { return row1 + h; }, 1);
    label(fixed3(p.U95), Qt::blue, pos_x(p.position(p.U95)), [&](double h) { return row1 + h; }, 1);
    label(fixed3(p.mean) + QStringLiteral("(Mean)"), Qt::red, pos_x(p.position(p.mean)),
          [&](double h) { return aboveAxis - std::floor(2.5 * h); });

    return labels;
}

pictures::LabelArea pictures::labelArea(const PictureFrame& f, const QFontMetricsF& fm)
{
    return {static_cast<double>(f.pw), static_cast<double>(f.ph), static_cast<double>(f.pos_y(-0.04)),
            fm.horizontalAdvance(QStringLiteral(" "))};
}

void pictures::paintPicture(QPainter& g, QPaintDevice& device, const engine::DensityPass& p)
{
    const pictures::PictureFrame f = pictures::PictureFrame::forSize(device.width(), device.height());
    const auto pos_x = [&f](double x) { return f.pos_x(x); };
    const auto pos_y = [&f](double y) { return f.pos_y(y); };
    g.fillRect(QRect(0, 0, device.width(), device.height()), Qt::white);

    // Lines are drawn without antialiasing so that every pixel of the frame,
    // the ticks and the bar is either fully painted or left white.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setBrush(Qt::NoBrush);

    QPen black(Qt::black, lineWidth(2, f));
    black.setCapStyle(Qt::FlatCap);
    black.setJoinStyle(Qt::MiterJoin);
    QPen red(Qt::red, lineWidth(2, f));
    red.setCapStyle(Qt::FlatCap);
    QPen blue(Qt::blue, lineWidth(5, f));
    blue.setCapStyle(Qt::FlatCap);

    auto tick = [&](const QPen& pen, double x, double fromY, double toY) {
        g.setPen(pen);
        g.drawLine(QLineF(pos_x(x), pos_y(fromY), pos_x(x), pos_y(toY)));
    };

    g.setPen(black);
    g.drawRect(QRectF(pos_x(0), pos_y(1), pos_x(1) - pos_x(0), pos_y(0) - pos_y(1)));
    tick(black, p.mapPosition(), 0, 0.03);
    tick(black, p.position(p.Q1), 0, -0.03);
    tick(black, p.position(p.Med), 0, -0.03);
    tick(black, p.position(p.Q3), 0, -0.03);
    tick(red, p.position(p.mean), 0.03, -0.03);

    const QFont font = labelFont(p, f, device);
    g.setFont(font);
    const QFontMetricsF fm(font, &device);
    const std::vector<pictures::PictureLabel> labels = pictures::pictureLabels(p, f, fm);
    std::vector<pictures::LabelBox> boxes;
    for (const pictures::PictureLabel& l : labels)
        boxes.push_back(l.box);
    const std::vector<pictures::LabelBox> placed = pictures::placeLabels(boxes, pictures::labelArea(f, fm));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const pictures::LabelBox& b = placed[i];
        g.setPen(labels[i].colour);
        g.drawText(QRectF(b.left, b.top, b.width, b.height),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, labels[i].text);
    }

    g.setPen(blue);
    g.drawLine(QLineF(pos_x(p.position(p.L95)), pos_y(0), pos_x(p.position(p.U95)), pos_y(0)));

    black.setWidth(lineWidth(3, f));
    black.setCapStyle(Qt::RoundCap);
    g.setPen(black);
    for (std::int32_t i = 0; i < engine::kGridIntervals; ++i) {
        const double h0 = p.height(i);
        const double h1 = p.height(i + 1);
        // With every density zero (or overflowing) the heights are not
        // numbers and there is no curve to draw.
        if (!std::isfinite(h0) || !std::isfinite(h1))
            continue;
        g.drawLine(QLineF(pos_x(p.gridPosition(i)), pos_y(h0), pos_x(p.gridPosition(i + 1)), pos_y(h1)));
    }
}
