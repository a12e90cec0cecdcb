// A step of a run that asks the user waits for the answer on the run's own
// thread, never on the GUI thread: the question is opened through the GUI
// thread's event loop as a window-modal dialog, whose signal hands the
// answer back to the waiting step. The engine's front-end calls return
// their answer (engine::RunFrontEnd); this is how a window gives one
// without a loop of its own.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace app {

class GuiQuestions {
public:
    // The questions open on the thread of `gui`, and only while it lives.
    explicit GuiQuestions(QObject* gui) : gui_(gui) {}
    GuiQuestions(const GuiQuestions&) = delete;
    GuiQuestions& operator=(const GuiQuestions&) = delete;

    // From the run's thread: runs open(reply) on the GUI thread, where it
    // opens a dialog that hands its answer to reply (the first call counts),
    // and returns that answer; `otherwise` once the questions are given up.
    template <class Answer>
    Answer ask(std::function<void(std::function<void(Answer)> reply)> open, Answer otherwise);

    // GUI thread, before the window goes: a step waiting for an answer goes
    // on with its `otherwise`, and so does every later one.
    void giveUp();

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        bool givenUp = false;
    };
    QObject* gui_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

template <class Answer>
Answer GuiQuestions::ask(std::function<void(std::function<void(Answer)> reply)> open, Answer otherwise)
{
    // Shared with the dialog, which may answer after the step has given up.
    auto slot = std::make_shared<std::optional<Answer>>();
    std::function<void(Answer)> reply = [shared = shared_, slot](Answer answer) {
        const std::lock_guard lock(shared->mutex);
        if (!*slot)
            *slot = std::move(answer);
        shared->answered.notify_all();
    };
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->givenUp)
            return otherwise;
    }
    QMetaObject::invokeMethod(gui_, [open = std::move(open), reply] { open(reply); }, Qt::QueuedConnection);
    std::unique_lock lock(shared_->mutex);
    shared_->answered.wait(lock, [this, &slot] { return slot->has_value() || shared_->givenUp; });
    return *slot ? std::move(**slot) : std::move(otherwise);
}

inline void GuiQuestions::giveUp()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->givenUp = true;
    shared_->answered.notify_all();
}

}  // namespace app
