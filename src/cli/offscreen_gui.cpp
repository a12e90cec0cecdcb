#include "cli/offscreen_gui.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include "platform/qt_fonts.h"

namespace cli {

namespace {

// Qt's debug notes and warnings (a missing XDG_RUNTIME_DIR, say) are not for
// the user of a command; only its critical messages get through.
void onlyCritical(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

OffscreenGui::OffscreenGui()
{
    // A program that has its application already (a test) draws with that one.
    if (!QCoreApplication::instance()) {
        previousHandler_ = qInstallMessageHandler(onlyCritical);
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
