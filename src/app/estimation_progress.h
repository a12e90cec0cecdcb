// Chain progress shown in DispMessage windows. Widgets live on the GUI
// thread: a tuning chain runs there and drives its window directly; a main
// chain runs on a worker and posts its texts to the GUI thread instead.
#pragma once

#include <QPointer>

#include <atomic>
#include <memory>
#include <string>

#include "sampler/chain_progress.h"
#include "windows/disp_message.h"

namespace app {

// Owns its window, created hidden with the progress. Make and destroy it on
// the GUI thread.
class WindowProgress : public MyMCMC::ChainProgress {
public:
    WindowProgress();
    ~WindowProgress() override;
    WindowProgress(const WindowProgress&) = delete;
    WindowProgress& operator=(const WindowProgress&) = delete;

    DispMessage* window() const { return window_.get(); }

protected:
    std::unique_ptr<DispMessage> window_;
    QPointer<DispMessage> guard_;  // null once the window is gone
};

// For a chain on the GUI thread.
class DirectWindowProgress : public WindowProgress {
public:
    void open(const std::string& caption) override;
    void show(const std::string& text) override;
    void close() override;
};

// For a chain on a worker thread: every call is queued to the window's thread.
class PostedWindowProgress : public WindowProgress {
public:
    void open(const std::string& caption) override;
    void show(const std::string& text) override;
    void close() override;
};

// Returns once `done` holds, handling the GUI thread's events meanwhile so
// that the progress windows update and nothing freezes.
void waitHandlingEvents(const std::atomic<bool>& done);

}  // namespace app
