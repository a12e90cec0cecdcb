// Chain progress shown in DispMessage windows. The chains run off the GUI
// thread; every call on a window is queued to the GUI thread, where the
// window is made when its chain starts and destroyed when it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/progress.h"
#include "sampler/chain_progress.h"

class QObject;

namespace app {

// The texts of one chain's progress window, in the order the window gets
// them: open with the caption, then the texts shown after it, then close.
class ChainTexts {
public:
    virtual ~ChainTexts() = default;
    virtual void open(const std::string& caption) = 0;
    virtual void show(const std::string& text) = 0;
    virtual void close() = 0;
};

// A chain's caption, the prefix of every text in its window:
// "Adaptive stage...chk_adap = -1\ncnt_adap = 1", then 1 and the cycle, and
// "Main MCMC-0" to "Main MCMC-3".
std::string chainCaption(engine::ChainId chain);

// Turns a chain's counts into its window's texts: "do_mcmc started." when it
// starts, then a line feed and "<done>/<total>" every 200 iterations.
class ChainTextsProgress : public MyMCMC::ChainProgress {
public:
    ChainTextsProgress(std::unique_ptr<ChainTexts> texts, std::string caption);
    void started() override;
    void reached(std::int32_t done, std::int32_t total) override;
    void ended() override;

private:
    std::unique_ptr<ChainTexts> texts_;
    std::string caption_;
};

// A DispMessage driven from any thread: every call is queued to `gui`'s
// thread and dropped once `gui` is gone.
class PostedWindow : public ChainTexts {
public:
    explicit PostedWindow(QObject* gui);
    ~PostedWindow() override;
    PostedWindow(const PostedWindow&) = delete;
    PostedWindow& operator=(const PostedWindow&) = delete;

    void open(const std::string& caption) override;
    void show(const std::string& text) override;
    void close() override;

    struct Slot;  // the window, touched on the GUI thread alone

private:
    QObject* gui_;
    std::shared_ptr<Slot> slot_;
};

}  // namespace app
