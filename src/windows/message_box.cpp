/*
 * Each function builds its box on the heap, connects the caller's function to the closing of the
 * box, opens it and returns while it is still on screen.
 */
#include "windows/message_box.h"

#include <QAbstractButton>

#include <utility>

namespace windows {

QMessageBox* openMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                         std::function<void()> then)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    // The box deletes itself after closing, so a caller must not use the returned pointer beyond
    // that point.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (then)
        QObject::connect(box, &QMessageBox::finished, box, [then = std::move(then)] { then(); });
    box->open();
    return box;
}

QMessageBox* openPlainMessage(QWidget* parent, const QString& text, std::function<void()> then)
{
    return openMessage(parent, QMessageBox::NoIcon, QString(), text, std::move(then));
}

QMessageBox* openYesNo(QWidget* parent, const QString& title, const QString& text,
                       std::function<void(bool yes)> answered)
{
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        // The box is still valid here, since Qt defers the deletion to the event loop.
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->open();
    return box;
}

}  // namespace windows
