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

OffscreenGui::OffscreenGui() : previousHandler_(qInstallMessageHandler(onlyCritical))
{
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    platform::installJapaneseFontSubstitutions();
}

OffscreenGui::~OffscreenGui()
{
    app_.reset();
    qInstallMessageHandler(previousHandler_);
}

}  // namespace cli
