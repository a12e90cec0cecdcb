#include "app/estimation_progress.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "platform/number_text.h"
#include "windows/disp_message.h"

namespace app {

std::string chainCaption(engine::ChainId chain)
{
    const platform::RegionalSymbols& sym = platform::userSymbols();
    if (chain.stage == engine::Stage::main)
        return "Main MCMC-" + platform::formatInteger(chain.index, sym);
    // chk_adap is -1 before the first cycle and 1 before every later one.
    const std::int32_t chk_adap = chain.index == 1 ? -1 : 1;
    return "Adaptive stage...chk_adap = " + platform::formatInteger(chk_adap, sym) + "\n" + "cnt_adap = "
           + platform::formatInteger(chain.index, sym);
}

ChainTextsProgress::ChainTextsProgress(std::unique_ptr<ChainTexts> texts, std::string caption)
    : texts_(std::move(texts)), caption_(std::move(caption))
{
}

void ChainTextsProgress::started()
{
    texts_->open(caption_);
    texts_->show("do_mcmc started.");
}

void ChainTextsProgress::reached(std::int32_t done, std::int32_t total)
{
    const platform::RegionalSymbols& s = platform::userSymbols();
    // Appended piece by piece: GCC 12 warns (wrongly, -Wrestrict) about a
    // literal put before a temporary string.
    std::string line = "\n";
    line += platform::formatInteger(done, s);
    line += '/';
    line += platform::formatInteger(total, s);
    texts_->show(line);
}

void ChainTextsProgress::ended() { texts_->close(); }

struct PostedWindow::Slot {
    QPointer<DispMessage> window;
    // A window whose chain never ended goes with the last reference, on
    // whatever thread drops it, through the GUI thread's event loop.
    ~Slot()
    {
        if (window)
            window->deleteLater();
    }
};

PostedWindow::PostedWindow(QObject* gui) : gui_(gui), slot_(std::make_shared<Slot>()) {}

PostedWindow::~PostedWindow() = default;

void PostedWindow::open(const std::string& caption)
{
    QMetaObject::invokeMethod(
        gui_,
        [slot = slot_, c = QString::fromStdString(caption)] {
            slot->window = new DispMessage();
            slot->window->show();
            slot->window->SetMsg(c);
        },
        Qt::QueuedConnection);
}

void PostedWindow::show(const std::string& text)
{
    QMetaObject::invokeMethod(
        gui_,
        [slot = slot_, t = QString::fromStdString(text)] {
            if (DispMessage* w = slot->window)
                w->ShowMessage(t);
        },
        Qt::QueuedConnection);
}

void PostedWindow::close()
{
    QMetaObject::invokeMethod(
        gui_,
        [slot = slot_] {
            if (slot->window) {
                slot->window->close();
                delete slot->window.data();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace app
