// The windows' message boxes, opened without a loop of their own: each is
// window-modal over its parent, goes once closed, and hands the answer to
// the function given through its finished signal, so the window that asks
// goes on from there instead of waiting.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace windows {

// A message with one OK button; `then`, if any, runs once it is closed.
QMessageBox* openMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                         std::function<void()> then = {});

// A plain message: no icon, no title, one OK button.
QMessageBox* openPlainMessage(QWidget* parent, const QString& text, std::function<void()> then = {});

// A question with Yes and No, No the default (and Escape's answer):
// `answered(true)` on Yes only.
QMessageBox* openYesNo(QWidget* parent, const QString& title, const QString& text,
                       std::function<void(bool yes)> answered);

}  // namespace windows
