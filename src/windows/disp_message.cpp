/*
 * Shows one line of text in a small window, made of a stored prefix and the latest message, with
 * the first show resetting the prefix.
 */
#include "windows/disp_message.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QShowEvent>

#include "windows/layout_scale.h"

namespace {

// The layout is drawn for a font cell of 6 x 12 pixels.
constexpr double kDesignCellWidth = 6.0;
constexpr double kDesignCellHeight = 12.0;

}  // namespace

DispMessage::DispMessage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    const auto scale = windows::LayoutScale::of(QFontMetricsF(font()), kDesignCellWidth, kDesignCellHeight);

    setWindowTitle(QStringLiteral("DispMessage"));
    resize(scale.x(438), scale.y(135));

    label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("label1"));
    QFont f(QStringLiteral("MS UI Gothic"));
    f.setPointSizeF(12.0);
    f.setStyle(QFont::StyleNormal);
    f.setWeight(QFont::Normal);
    label1->setFont(f);
    label1->setText(QStringLiteral("label1"));
    label1->move(scale.x(38), scale.y(51));
    label1->adjustSize();
}

void DispMessage::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as a restore after minimising; they and
    // later shows must not clear the prefix again.
    if (!loaded_ && !event->spontaneous()) {
        loaded_ = true;
        DispMessage_Load();
    }
    QWidget::showEvent(event);
}

// A prefix set before the first show is lost here, so SetMsg has to follow show().
void DispMessage::DispMessage_Load() { msg.clear(); }

// SetMsg("A") and then ShowMessage("done") displays "A: done".
void DispMessage::SetMsg(const QString& str) { msg = str + QStringLiteral(": "); }

void DispMessage::ShowMessage(const QString& s)
{
    label1->setText(msg + s);
    label1->adjustSize();  // the label follows its text; the window keeps its size
    repaint();
}
