#include "cli/offscreen_gui.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include "cli/qt_messages.h"
#include "platform/qt_fonts.h"

namespace cli {

namespace {

void toStandardError(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    writeQtMessage(stderr, type, message);
}

}  // namespace

OffscreenGui::OffscreenGui()
{
    // A program that has its application already (a test) draws with that one.
    if (!QCoreApplication::instance()) {
        previousHandler_ = qInstallMessageHandler(toStandardError);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    platform::installJapaneseFontSubstitutions();
}

OffscreenGui::~OffscreenGui()
{
    if (app_) {
        app_.reset();
        qInstallMessageHandler(previousHandler_);
    }
}

}  // namespace cli
