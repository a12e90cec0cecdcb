// The graph window driven as the user drives it, offscreen: the bitmap it
// draws read back pixel by pixel, the report lines, refusals, Save and Close.
#include "windows/distri_r.h"

#include "platform/qt_fonts.h"
#include "platform/report_writer.h"
#include "windows/pooled_draws.h"
#include "support/plain_numbers.h"
#include "support/when_modal.h"
#include "engine/posterior_density.h"
#include "pictures/label_layout.h"
#include "pictures/picture_frame.h"
#include "pictures/posterior_picture.h"
#include "support/scratch_dir_qt.h"
#include "support/problem_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// A right-skewed posterior, so that the MAP, the mean and the quartiles fall
// on different pixel columns.
const std::vector<double>& skewedDraws()
{
    static const std::vector<double> draws = [] {
        std::mt19937_64 gen(7);
        std::normal_distribution<double> z(0.0, 1.0);
        std::vector<double> s(12000);
        for (double& v : s)
            v = 0.4 + 0.05 * std::exp(0.6 * z(gen));
        std::sort(s.begin(), s.end());
        return s;
    }();
    return draws;
}

struct InkRows {
    int first = -1;
    int last = -1;
};

// First and last row in [r0, r1] with a non-white pixel in columns [c0, c1].
InkRows inkRows(const QImage& im, int c0, int c1, int r0, int r1)
{
    InkRows rows;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (im.pixel(c, r) != kWhite) {
                if (rows.first < 0)
                    rows.first = r;
                rows.last = r;
                break;
            }
        }
    }
    return rows;
}

class DistriRTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::installJapaneseFontSubstitutions();
        cmmn::smpls_rho = skewedDraws();
        cmmn::n_smpls = 12000;
        ASSERT_EQ(testsupport::problemText(report.create(path("report.txt").toStdString())), "");
        window.SetFout(&report);
        window.placePictureArea(120, 0, 1000, 600);
    }

    QString path(const QString& name) const { return testsupport::qPath(dir, name); }

    std::vector<std::string> closeReportAndReadLines()
    {
        EXPECT_EQ(testsupport::problemText(report.close()), "");
        QFile file(path("report.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string bytes = file.readAll().toStdString();
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
        return lines;
    }

    engine::DensityPass pass(double kw) const
    {
        return engine::computeDensityPass(cmmn::smpls_rho.data(), cmmn::n_smpls, kw);
    }

    testsupport::ScratchDir dir;
    platform::ReportWriter report;
    Distri_r window;
};

// Before it opens, the window stands in design units of an 8 x 15 font cell
// scaled by its actual font.
TEST(DistriRLayout, ControlsTextsAndSizesInScaledDesignUnits)
{
    Distri_r w;
    const QFontMetrics fm(w.font());
    const double sx = fm.averageCharWidth() / 8.0;
    const double sy = fm.height() / 15.0;
    auto at = [&](int x, int y, int width, int height) {
        return QRect(std::lround(x * sx), std::lround(y * sy), std::lround(width * sx),
                     std::lround(height * sy));
    };
    EXPECT_EQ(w.windowTitle(), QString("Distri_r"));
    EXPECT_EQ(w.size(), at(0, 0, 379, 328).size());

    EXPECT_EQ(w.label1->text(), QString("kw = "));
    EXPECT_EQ(w.label1->pos(), at(0, 11, 0, 0).topLeft());
    EXPECT_EQ(w.label1->font().family(), QString("MS UI Gothic"));
    EXPECT_EQ(w.label1->font().pointSizeF(), 12.0);
    EXPECT_EQ(w.textBox1->text(), QString("0.005"));
    EXPECT_EQ(w.textBox1->geometry(), at(4, 35, 99, 22));

    const struct {
        QPushButton* button;
        const char* text;
        QRect place;
    } buttons[] = {
        {w.buttonDraw, "Draw", at(4, 94, 100, 29)},
        {w.buttonSave, "Save", at(4, 160, 100, 29)},
        {w.buttonClose, "Close", at(4, 249, 100, 29)},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString(b.text));
        EXPECT_EQ(b.button->geometry(), b.place) << b.text;
    }
    EXPECT_EQ(w.pictureBox1->geometry(), at(195, 80, 133, 62));
    EXPECT_EQ(w.pictureBox1->focusPolicy(), Qt::NoFocus);

    // Tab order: the text box, then Draw, Save and Close.
    EXPECT_EQ(w.textBox1->nextInFocusChain(), w.buttonDraw);
    EXPECT_EQ(w.buttonDraw->nextInFocusChain(), w.buttonSave);
    EXPECT_EQ(w.buttonSave->nextInFocusChain(), w.buttonClose);

    // The diagnostics control comes after all of them: below Close, next in
    // tab order, and neither shown nor enabled until the run has given its
    // diagnostics.
    EXPECT_EQ(w.buttonDiagnostics->text(), QString("Diagnostics"));
    EXPECT_EQ(w.buttonDiagnostics->geometry(), at(4, 290, 100, 29));
    EXPECT_EQ(w.buttonClose->nextInFocusChain(), w.buttonDiagnostics);
    EXPECT_FALSE(w.buttonDiagnostics->isEnabled());
    EXPECT_TRUE(w.buttonDiagnostics->isHidden());
    EXPECT_LE(w.buttonDiagnostics->geometry().bottom(), w.height());
}

TEST_F(DistriRTest, PictureOf1000By600PlacesFrameTicksLabelsAndCurve)
{
    window.DrawDistri_r();
    const QImage im = window.picture();
    ASSERT_EQ(im.size(), QSize(1000, 600));
    EXPECT_EQ(window.pw, 1000);
    EXPECT_EQ(window.ph, 600);
    EXPECT_EQ(window.x0, 50);
    EXPECT_EQ(window.y0, 510);
    EXPECT_EQ(window.xu, 900);
    EXPECT_EQ(window.yu, 420);
    EXPECT_EQ(window.pos_x(0.9999), 949);  // truncated, not rounded
    EXPECT_EQ(window.pos_y(0.9), 132);

    // The marks' columns: 50 + 900 u, cut toward zero, at u = m / 2000 for
    // the MAP and u = (v - lower) / range for the others.
    const auto p = pass(0.005);
    const auto column = [&p](double v) { return static_cast<int>(900 * ((v - p.lower) / p.range) + 50); };
    const int mapCol = static_cast<int>(900 * (p.m / 2000.0) + 50);
    const int meanCol = column(p.mean);
    const int q1Col = column(p.Q1);
    const int lCol = column(p.L95);
    const int uCol = column(p.U95);
    ASSERT_GE(std::abs(meanCol - mapCol), 4) << "the fixture must keep the MAP and mean ticks apart";
    ASSERT_GE(std::abs(q1Col - mapCol), 4);

    // A vertical line of width 2 at column x covers columns x - 1 and x; a
    // horizontal one at row y covers rows y - 1 and y (no antialiasing).
    // Frame: corner at (50, 90), 900 x 420.
    EXPECT_EQ(im.pixel(50, 90), kBlack);
    EXPECT_EQ(im.pixel(49, 89), kBlack);
    EXPECT_EQ(im.pixel(500, 90), kBlack);
    EXPECT_EQ(im.pixel(50, 300), kBlack);
    EXPECT_EQ(im.pixel(950, 300), kBlack);
    EXPECT_EQ(im.pixel(951, 300), kWhite);
    EXPECT_EQ(im.pixel(948, 300), kWhite);
    EXPECT_EQ(im.pixel(52, 92), kWhite);
    EXPECT_EQ(im.pixel(500, 88), kWhite);

    // MAP tick from row 510 up to 497 (flat cap: nothing at 496); below the
    // axis the quartile ticks reach down to 522 (exclusive).
    for (int r = 497; r <= 507; ++r)
        EXPECT_EQ(im.pixel(mapCol, r), kBlack) << "MAP tick row " << r;
    EXPECT_EQ(im.pixel(mapCol, 496), kWhite);
    for (int r = 513; r <= 521; ++r)
        EXPECT_EQ(im.pixel(q1Col, r), kBlack) << "Q1 tick row " << r;
    EXPECT_EQ(im.pixel(q1Col, 522), kWhite);

    // Red mean tick across the axis, from row 497 down to 522.
    for (int r : {497, 502, 507, 513, 521})
        EXPECT_EQ(im.pixel(meanCol, r), kRed) << "mean tick row " << r;
    EXPECT_EQ(im.pixel(meanCol, 522), kWhite);
    EXPECT_EQ(im.pixel(meanCol, 496), kWhite);

    // Blue interval bar of width 5 on row 510, over the frame and the ticks.
    for (int c = lCol + 1; c <= uCol - 2; ++c)
        ASSERT_EQ(im.pixel(c, 510), kBlue) << "bar column " << c;
    for (int r = 508; r <= 512; ++r)
        EXPECT_EQ(im.pixel((lCol + uCol) / 2, r), kBlue) << "bar row " << r;
    EXPECT_NE(im.pixel((lCol + uCol) / 2, 513), kBlue);
    EXPECT_NE(im.pixel((lCol + uCol) / 2, 507), kBlue);

    // First label row: the lower end's label, centred on column 50, has its
    // top at row 526, and the next row starts one text height (about 22.6)
    // lower.
    const InkRows lowerLabel = inkRows(im, 30, 70, 512, 548);
    EXPECT_GE(lowerLabel.first, 526);
    EXPECT_LE(lowerLabel.first, 530);
    EXPECT_GE(lowerLabel.last, 538);

    // The MAP label's bottom is on row 493; the mean label stands higher.
    const InkRows mapLabel = inkRows(im, mapCol - 35, mapCol + 35, 462, 496);
    EXPECT_GE(mapLabel.first, 470);
    EXPECT_LE(mapLabel.first, 476);
    EXPECT_GE(mapLabel.last, 488);
    EXPECT_LE(mapLabel.last, 493);
    const InkRows meanLabel = inkRows(im, meanCol + 40, meanCol + 45, 400, 469);
    EXPECT_GE(meanLabel.first, 437);
    EXPECT_LE(meanLabel.last, 460);
    bool redText = false;
    for (int r = 437; r <= 460; ++r)
        for (int c = meanCol - 50; c <= meanCol + 50; ++c)
            redText |= im.pixel(c, r) == kRed;
    EXPECT_TRUE(redText);

    // The caption is centred above the frame, its bottom one text height
    // above the frame's top edge.
    const InkRows caption = inkRows(im, 300, 700, 0, 88);
    EXPECT_GE(caption.first, 44);  // the row holding 90 - 2 h = 44.8
    EXPECT_LE(caption.last, 68);

    // The curve's highest point (row 132, pen width 3) on the MAP column.
    const InkRows curveTop = inkRows(im, 52, 947, 92, 508);
    EXPECT_EQ(curveTop.first, 131);
    for (int r = 131; r <= 133; ++r)
        EXPECT_EQ(im.pixel(mapCol, r), kBlack) << "curve row " << r;
}

TEST_F(DistriRTest, EachPassAppendsTheSameTripleWithGeneralFormatNumbers)
{
    const auto p = pass(0.005);
    for (const char* text : {"0.005", "5e-3", " 0.0050 "}) {
        window.textBox1->setText(QString::fromLatin1(text));
        window.buttonDraw->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
    }
    const auto lines = closeReportAndReadLines();
    ASSERT_EQ(lines.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[3 * k], "");
        EXPECT_EQ(lines[3 * k + 1], "GraphRho was called with kw = 0.005");
        EXPECT_EQ(lines[3 * k + 2], lines[2]);
    }
    const std::string prefix = "Rho_MAP = ";
    ASSERT_EQ(lines[2].substr(0, prefix.size()), prefix);
    const std::string number = lines[2].substr(prefix.size());
    double printed = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), printed);
    ASSERT_TRUE(ec == std::errc() && end == number.data() + number.size()) << number;
    EXPECT_NEAR(printed, p.rho_MAP, 1e-15);
    const auto digits = std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    EXPECT_LE(digits, 16) << "at most 15 significant digits and a leading zero";
}

TEST_F(DistriRTest, BandwidthThatIsNotAPositiveNumberIsRefusedAndChangesNothing)
{
    window.DrawDistri_r();
    const QImage before = window.picture();
    for (const char* text : {"abc", "", "0", "-1", "inf", "0.005x"}) {
        SCOPED_TRACE(text);
        window.textBox1->setText(QString::fromLatin1(text));
        QString message;
        testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
        window.buttonDraw->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(text)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("bandwidth"))) << message.toStdString();
        EXPECT_EQ(window.picture(), before);
    }
    EXPECT_EQ(closeReportAndReadLines().size(), 3u);
}

// Positive finite bandwidths far out of scale leave no curve: every density
// on the grid underflows or overflows. They are refused like a text that is
// no number, with the reason and a range that draws, and change nothing.
TEST_F(DistriRTest, BandwidthWithoutACurveIsRefusedWithTheReasonAndARangeThatDraws)
{
    window.DrawDistri_r();
    const QImage before = window.picture();
    // The grid runs from the smallest draw rounded down to a tenth to the
    // largest one rounded down plus a tenth.
    const std::vector<double>& s = cmmn::smpls_rho;
    const double lower = std::floor(s.front() * 10) / 10, upper = std::floor(s.back() * 10) / 10 + 0.1;
    ASSERT_NEAR(upper - lower, pass(0.005).range, 1e-15);
    for (const char* text : {"1e304", "1e308", "1e-300", "1e-320"}) {
        SCOPED_TRACE(text);
        window.textBox1->setText(QString::fromLatin1(text));
        QString message;
        testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
        window.buttonDraw->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        const QString lead = QStringLiteral("The bandwidth kw = \"%1\" gives no curve to draw: ").arg(text);
        EXPECT_TRUE(message.startsWith(lead)) << message.toStdString();
        EXPECT_TRUE(message.contains("every density value on the grid is zero")
                    || message.contains("some density values on the grid are not finite numbers"))
            << message.toStdString();
        EXPECT_EQ(window.picture(), before);
        // The suggested range, read back from the message, draws at both ends.
        const QString tail = message.section(QStringLiteral("Try a bandwidth between "), 1);
        bool okLow = false, okHigh = false;
        const double low = tail.section(' ', 0, 0).toDouble(&okLow);
        const double high = tail.section(' ', 2, 2).toDouble(&okHigh);
        ASSERT_TRUE(okLow && okHigh) << message.toStdString();
        EXPECT_NEAR(low, (upper - lower) / 2000, 1e-12);
        EXPECT_NEAR(high, upper - lower, 1e-12);
        for (double kw : {low, high}) {
            const auto p = pass(kw);
            EXPECT_EQ(engine::densityFault(p), engine::DensityFault::none) << kw;
        }
    }
    EXPECT_EQ(closeReportAndReadLines().size(), 3u) << "only the first pass wrote its lines";
}

// Three decimals, as the labels write them under the plain notation of the
// offscreen tests.
std::string fixed3(double v) { return testsupport::plainFixed(v, 3); }

// The picture's labels where the documented layout puts them, worked out
// here: the frame from the picture's proportions (x0 = 5%, y0 = 85%, xu =
// 90%, yu = 70% of the size, each cut to whole pixels), each label centred
// on its mark's column, and its top from the label rows below the axis.
struct DesignLabel {
    std::string text;
    QColor colour;
    pictures::LabelBox box;
};
std::vector<DesignLabel> designLabels(const engine::DensityPass& p, int width, int height, const QFontMetricsF& fm)
{
    const int x0 = static_cast<int>(width * 0.05), xu = static_cast<int>(width * 0.9);
    const int y0 = static_cast<int>(height * 0.85), yu = static_cast<int>(height * 0.7);
    const auto column = [&](double x) { return static_cast<double>(static_cast<int>(xu * x + x0)); };
    const auto row = [&](double y) { return static_cast<double>(static_cast<int>(y0 - yu * y)); };
    const auto at = [&p](double v) { return (v - p.lower) / p.range; };
    const double first = row(-0.04), above = row(0.04);
    std::vector<DesignLabel> out;
    // top: the label's top as a function of its own height h.
    const auto add = [&](const std::string& text, QColor colour, double x, auto top, int rowBelow) {
        const QSizeF size = fm.size(Qt::TextSingleLine, QString::fromStdString(text));
        out.push_back({text, colour,
                       {x - size.width() / 2, top(size.height()), size.width(), size.height(), rowBelow}});
    };
    add(fixed3(p.lower), Qt::black, column(0), [&](double) { return first; }, 0);
    add(fixed3(p.upper), Qt::black, column(1), [&](double) { return first; }, 0);
    add(fixed3(p.Q1), Qt::black, column(at(p.Q1)), [&](double) { return first; }, 0);
    add(fixed3(p.rho_MAP) + "(MAP)", Qt::black, column(p.m / 2000.0), [&](double h) { return above - h; }, -1);
    add(fixed3(p.Med), Qt::black, column(at(p.Med)), [&](double h) { return first + h; }, 1);
    add(fixed3(p.Q3), Qt::black, column(at(p.Q3)), [&](double h) { return first + 2 * h; }, 2);
    add("95% HPD Intvl = [" + fixed3(p.L95) + ", " + fixed3(p.U95) + "]", Qt::black, column(0.5),
        [&](double h) { return row(1) - 2 * h; }, -1);
    add(fixed3(p.L95), Qt::blue, column(at(p.L95)), [&](double h) { return first + h; }, 1);
    add(fixed3(p.U95), Qt::blue, column(at(p.U95)), [&](double h) { return first + h; }, 1);
    add(fixed3(p.mean) + "(Mean)", Qt::red, column(at(p.mean)), [&](double h) { return above - std::floor(2.5 * h); },
        -1);
    return out;
}

// The labels of a picture as paintPicture places them, with the places the
// layout gives them.
struct PlacedLabels {
    std::vector<DesignLabel> wanted;
    std::vector<pictures::PictureLabel> given;  // by the window's own layout, before placing
    std::vector<pictures::LabelBox> placed;
    pictures::LabelArea area;
};

PlacedLabels labelsOf(const engine::DensityPass& p, int width, int height)
{
    const pictures::PictureFrame f = pictures::PictureFrame::forSize(width, height);
    QImage device(width, height, QImage::Format_RGB32);
    QFont font(QString::fromUtf8("ＭＳ ゴシック"));
    // The label font is pos_y(0) - pos_y(0.05) pixels: 21 for 600 rows.
    const int y0 = static_cast<int>(height * 0.85), yu = static_cast<int>(height * 0.7);
    font.setPixelSize(y0 - static_cast<int>(y0 - yu * 0.05));
    const QFontMetricsF fm(font, &device);
    PlacedLabels out{designLabels(p, width, height, fm), pictures::pictureLabels(p, f, fm), {},
                     pictures::labelArea(f, fm)};
    std::vector<pictures::LabelBox> boxes;
    for (const auto& l : out.given)
        boxes.push_back(l.box);
    out.placed = pictures::placeLabels(boxes, out.area);
    return out;
}

bool sameBox(const pictures::LabelBox& a, const pictures::LabelBox& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.row == b.row;
}

// Where nothing collides, every label keeps the place of the design; near
// rho = -1 or +1, where all marks crowd on one edge, every label stands
// wholly inside the picture and apart from the others of its row.
TEST_F(DistriRTest, LabelsStayInsideAndApartNearPlusMinusOneAndKeepTheOrdinaryLayout)
{
    // A spread posterior whose marks stand apart.
    std::mt19937_64 spreadGen(5);
    std::normal_distribution<double> spreadZ(0.0, 1.0);
    std::vector<double> spread(12000);
    for (double& v : spread)
        v = std::clamp(0.3 + 0.08 * spreadZ(spreadGen), 0.01, 0.59);
    std::sort(spread.begin(), spread.end());
    const auto spreadPass = engine::computeDensityPass(spread.data(), 12000, 0.005);
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{1500, 900}, std::pair{700, 420}}) {
        const PlacedLabels ordinary = labelsOf(spreadPass, w, h);
        ASSERT_EQ(ordinary.given.size(), ordinary.wanted.size());
        ASSERT_EQ(ordinary.placed.size(), ordinary.wanted.size());
        for (std::size_t i = 0; i < ordinary.placed.size(); ++i) {
            const DesignLabel& want = ordinary.wanted[i];
            SCOPED_TRACE(want.text + " in the ordinary picture " + std::to_string(w) + "x" + std::to_string(h));
            EXPECT_EQ(ordinary.given[i].text.toStdString(), want.text);
            EXPECT_EQ(ordinary.given[i].colour, want.colour);
            EXPECT_TRUE(sameBox(ordinary.given[i].box, want.box));
            EXPECT_TRUE(sameBox(ordinary.placed[i], want.box)) << "moved";
        }
    }
    for (double centre : {-0.999, 0.999}) {
        std::mt19937_64 gen(3);
        std::normal_distribution<double> z(0.0, 1.0);
        std::vector<double> piled(12000);
        for (double& v : piled)
            v = std::clamp(centre + 0.0004 * z(gen), -0.99995, 0.99995);
        std::sort(piled.begin(), piled.end());
        const auto p = engine::computeDensityPass(piled.data(), 12000, 0.005);
        for (auto [w, h] : {std::pair{1000, 600}, std::pair{1500, 900}, std::pair{700, 420}}) {
            SCOPED_TRACE(std::to_string(centre) + " in " + std::to_string(w) + "x" + std::to_string(h));
            const PlacedLabels l = labelsOf(p, w, h);
            int moved = 0;
            for (std::size_t i = 0; i < l.placed.size(); ++i) {
                const pictures::LabelBox& a = l.placed[i];
                const std::string text = l.wanted[i].text;
                EXPECT_GE(a.left, 0.0) << text;
                EXPECT_LE(a.left + a.width, w) << text;
                EXPECT_GE(a.top, 0.0) << text;
                EXPECT_LE(a.top + a.height, h) << text;
                moved += a.left != l.wanted[i].box.left || a.top != l.wanted[i].box.top;
                for (std::size_t j = 0; j < i; ++j) {
                    const pictures::LabelBox& b = l.placed[j];
                    const bool apart = a.left >= b.left + b.width + l.area.gap
                                       || b.left >= a.left + a.width + l.area.gap
                                       || a.top >= b.top + b.height || b.top >= a.top + a.height;
                    EXPECT_TRUE(apart) << text << " and " << l.wanted[j].text;
                }
            }
            EXPECT_GE(moved, 3) << "the fixture must crowd the labels";
        }
    }
}

TEST_F(DistriRTest, SaveWritesTheShownPictureAsBmpAndSaysSo)
{
    struct Case {
        QString typed;
        QString written;
        QString kw;
    };
    const Case cases[] = {
        {path("first.bmp"), path("first.bmp"), "0.005"},
        {path("second"), path("second.bmp"), "0.02"},  // ".bmp" added to a name without one
    };
    QImage previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.textBox1->setText(c.kw);
        window.buttonDraw->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        QString message;
        QString filter;
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            filter = fd->selectedNameFilter();
            testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
            testsupport::acceptFileDialog(fd, c.typed);
        });
        window.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        EXPECT_EQ(filter, QStringLiteral("Bitmap File (*.bmp)"));
        EXPECT_EQ(message, c.written + QStringLiteral(" was saved."));
        QImage saved;
        ASSERT_TRUE(saved.load(c.written, "BMP"));
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), window.picture());
        EXPECT_NE(window.picture(), previous);
        previous = window.picture();
    }
}

TEST_F(DistriRTest, EverySaveDialogOpensWithAnEmptyName)
{
    window.DrawDistri_r();
    std::vector<std::string> shownNames;
    const QString targets[] = {path("kept.bmp"), QString()};  // save once, then cancel
    for (const QString& target : targets) {
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            shownNames.push_back(testsupport::nameShown(fd).toStdString());
            if (target.isEmpty()) {
                testsupport::rejectDialog(fd);
                return;
            }
            testsupport::whenModal<QMessageBox>(testsupport::pressOk(nullptr));
            testsupport::acceptFileDialog(fd, target);
        });
        window.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
    }
    EXPECT_EQ(shownNames, std::vector<std::string>({"", ""}));
}

// A user saving several pictures is not sent back to the starting folder
// each time: every Save dialog opens in the folder of the window's last
// chosen name; a cancelled dialog leaves that folder as it was.
TEST_F(DistriRTest, SaveDialogOpensInTheFolderOfTheLastSavedPicture)
{
    window.DrawDistri_r();
    ASSERT_TRUE(QDir(path(QString())).mkpath("first"));
    ASSERT_TRUE(QDir(path(QString())).mkpath("second"));
    const QString first = QFileInfo(path("first")).canonicalFilePath();
    const QString second = QFileInfo(path("second")).canonicalFilePath();
    ASSERT_NE(QDir::current().canonicalPath(), first);
    const struct {
        QString target;  // empty: cancel
        QString opensIn;
    } steps[] = {
        {first + "/one.bmp", QString()},
        {first + "/two.png", first},
        {QString(), first},
        {second + "/three.png", first},
        {second + "/four.bmp", second},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.target.toStdString());
        QString shownIn;
        QString message;
        testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
            shownIn = QFileInfo(fd->directory().absolutePath()).canonicalFilePath();
            if (step.target.isEmpty()) {
                testsupport::rejectDialog(fd);
                return;
            }
            testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
            testsupport::acceptFileDialog(fd, step.target);
        });
        window.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        if (!step.opensIn.isEmpty()) {
            EXPECT_EQ(shownIn.toStdString(), step.opensIn.toStdString());
        }
        if (!step.target.isEmpty()) {
            EXPECT_EQ(message, step.target + " was saved.");
        }
    }
}

TEST_F(DistriRTest, CancelledSaveWritesNothingAndSaysNothing)
{
    window.DrawDistri_r();
    testsupport::whenModal<QFileDialog>([](QFileDialog* fd) { testsupport::rejectDialog(fd); });
    // A message would be shown, and closed, before the click returns: a
    // watcher that lives exactly as long as the click sees any of them,
    // however slowly the dialog goes.
    bool messageShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            messageShown = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(10);
    window.buttonSave->click();
    EXPECT_TRUE(testsupport::dialogsAnswered());
    watch.stop();
    EXPECT_FALSE(messageShown);
    EXPECT_EQ(QDir(testsupport::qPath(dir)).entryList({QStringLiteral("*.bmp")}, QDir::Files), QStringList());
}

TEST_F(DistriRTest, FailedSaveNamesPathAndReasonInsteadOfSuccess)
{
    window.DrawDistri_r();
    const QString target = path("no-such-folder/picture.bmp");
    QString message;
    testsupport::whenModal<QFileDialog>([&](QFileDialog* fd) {
        testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
        testsupport::acceptFileDialog(fd, target);
    });
    window.buttonSave->click();
    EXPECT_TRUE(testsupport::dialogsAnswered());
    EXPECT_TRUE(message.startsWith(target + QStringLiteral(" could not be saved: "))) << message.toStdString();
    EXPECT_GT(message.size(), (target + QStringLiteral(" could not be saved: ")).size()) << "a reason follows";
    EXPECT_FALSE(message.contains(QStringLiteral("was saved.")));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(DistriRTest, OpeningMaximisesPlacesThePictureOnceAndDraws)
{
    QSignalSpy opened(&window, &Distri_r::openingDone);
    window.show();
    ASSERT_TRUE(opened.wait(60000));
    EXPECT_TRUE(window.opened());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    const int left = window.buttonDraw->x() + window.buttonDraw->width() + 1;
    const QRect placed = window.pictureBox1->geometry();
    EXPECT_EQ(placed, QRect(left, 0, window.width() - 1 - left, window.height()));
    EXPECT_EQ(window.picture().size(), placed.size());
    EXPECT_GT(window.width(), 379) << "the maximised client area is larger than the design size";

    window.showNormal();
    window.resize(500, 400);
    // The window system applies the new size later: Draw must come after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(500, 400); }, 60000));
    window.buttonDraw->click();
    EXPECT_TRUE(testsupport::dialogsAnswered());
    EXPECT_EQ(window.pictureBox1->geometry(), placed);
    EXPECT_EQ(window.picture().size(), placed.size());
    window.close();
    EXPECT_EQ(closeReportAndReadLines().size(), 6u);
}

// Showing the window returns at once: the opening waits for the maximised
// size without spinning the event loop, and where no new size comes (as
// from a window system that ignores the request; here a window that is
// already as large as maximised) it opens at the size it has after the wait.
TEST_F(DistriRTest, ShowReturnsAtOnceAndTheOpeningFollowsTheMaximisedSizeOrTheWait)
{
    QSize maximised;
    for (const bool heldToDesignSize : {false, true}) {
        SCOPED_TRACE(heldToDesignSize ? "no new size" : "maximised");
        Distri_r w;
        w.SetFout(&report);
        if (heldToDesignSize)
            w.resize(maximised);
        const QSize design = w.size();
        QSignalSpy opened(&w, &Distri_r::openingDone);
        QElapsedTimer clock;
        clock.start();
        w.show();
        EXPECT_FALSE(w.opened()) << "drawn inside show()";
        EXPECT_TRUE(w.picture().isNull());
        ASSERT_TRUE(opened.wait(60000));
        const qint64 waited = clock.elapsed();
        const int left = w.buttonDraw->x() + w.buttonDraw->width() + 1;
        EXPECT_EQ(w.pictureBox1->geometry(), QRect(left, 0, w.width() - 1 - left, w.height()));
        EXPECT_EQ(w.picture().size(), w.pictureBox1->size());
        if (heldToDesignSize) {
            EXPECT_EQ(w.size(), design);
            EXPECT_GE(waited, Distri_r::kMaximiseWaitMs);
        } else {
            EXPECT_GT(w.width(), design.width());
            maximised = w.size();
        }
        w.close();
    }
    EXPECT_EQ(closeReportAndReadLines().size(), 6u) << "one opening pass each";
}

// Whatever the user does before the window has its opened size first lets
// the opening pass run with the box's first text, so that pass stays the
// report's first triple.
TEST_F(DistriRTest, WhatTheUserDoesBeforeTheOpeningComesAfterTheOpeningPass)
{
    const struct {
        const char* name;
        std::function<void(Distri_r&)> act;
        std::vector<std::string> kws;  // of the triples written
    } rows[] = {
        {"Draw with another bandwidth",
         [](Distri_r& w) {
             w.textBox1->setText("0.02");
             w.buttonDraw->click();
             EXPECT_TRUE(testsupport::dialogsAnswered());
         },
         {"0.005", "0.02"}},
        {"Close", [](Distri_r& w) { w.buttonClose->click(); }, {"0.005"}},
    };
    std::size_t written = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Distri_r w;
        w.SetFout(&report);
        w.show();
        ASSERT_FALSE(w.opened());
        row.act(w);
        EXPECT_TRUE(w.opened());
        EXPECT_FALSE(w.picture().isNull());
        w.close();
        QTest::qWait(Distri_r::kMaximiseWaitMs + 50);  // nothing more comes
        written += row.kws.size();
    }
    const std::vector<std::string> lines = closeReportAndReadLines();
    ASSERT_EQ(lines.size(), 3 * written);
    std::size_t k = 0;
    for (const auto& row : rows)
        for (const std::string& kw : row.kws)
            EXPECT_EQ(lines[3 * k++ + 1], "GraphRho was called with kw = " + kw) << row.name;
}

TEST_F(DistriRTest, CloseButtonAndTitleBarEndTheModalDisplay)
{
    const std::function<void(Distri_r*)> closers[] = {
        [](Distri_r* w) { w->buttonClose->click(); },
        [](Distri_r* w) { w->close(); },
    };
    for (const auto& closeIt : closers) {
        Distri_r modal;
        modal.SetFout(&report);
        bool closedFromInside = false;
        // Close only once the opening pass has drawn, i.e. from the modal
        // loop itself and not from inside the opening step.
        std::function<void()> attempt;
        attempt = [&] {
            if (modal.picture().isNull()) {
                QTimer::singleShot(10, &modal, attempt);
                return;
            }
            closedFromInside = true;
            closeIt(&modal);
        };
        testsupport::whenModal<Distri_r>([&](Distri_r*) { attempt(); });
        modal.exec();
        EXPECT_TRUE(closedFromInside);
        EXPECT_FALSE(modal.isVisible());
    }
}

TEST(JapaneseFonts, SubstitutesResolveToAnInstalledGothic)
{
    platform::installJapaneseFontSubstitutions();
    for (const char* family : {"ＭＳ ゴシック", "MS UI Gothic"}) {
        const QString resolved = QFontInfo(QFont(QString::fromUtf8(family))).family();
        EXPECT_TRUE(resolved == QStringLiteral("IPAGothic") || resolved == QStringLiteral("VL Gothic"))
            << family << " resolved to " << resolved.toStdString();
    }
}

}  // namespace
