// The small modeless window that shows one chain's progress: the chain's
// caption as a prefix, then its latest message.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QShowEvent;

class DispMessage : public QWidget {
    Q_OBJECT

public:
    QLabel* label1 = nullptr;
    QString msg;  // prefix of every message; cleared by the first show

    explicit DispMessage(QWidget* parent = nullptr);

    // msg = str + ": ". Nothing is redrawn.
    void SetMsg(const QString& str);
    // The label shows msg + s, repainted at once. The window's other pending
    // events are left to its thread's own event loop: handled here, they
    // would run later calls inside this one. Works on a window the user has
    // closed as well.
    void ShowMessage(const QString& s);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DispMessage_Load();
    bool loaded_ = false;
};
