// Qt's drawing without a display: the offscreen platform, whatever DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM say, with the fonts the graph window
// uses. Made only when a picture is asked for, on the thread that draws; a
// process that has a Qt application already keeps using it.
#pragma once

#include <QtGlobal>

#include <memory>

class QGuiApplication;

namespace cli {

class OffscreenGui {
public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    // Qt may rearrange argv, so it gets copies of its own.
    char name_[17] = "polychoric-bayes";
    char option_[10] = "-platform";
    char platform_[10] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {name_, option_, platform_, nullptr};
    QtMessageHandler previousHandler_ = nullptr;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace cli
