// A user who closes the progress windows and presses Close on the main
// window while the chains run: the run goes on to its end, the report is the
// same as an undisturbed run's, and the window closes only after the last
// message.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialog_script.h"
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "windows/disp_message.h"

namespace {

using testsupport::accept;
using testsupport::closeGraph;
using testsupport::ok;
using testsupport::readBytes;
using testsupport::Script;

struct Disturbance {
    int progressWindowsClosed = 0;
    int closePressesWhileBusy = 0;
};

// Runs Go through the dialogs; with `disturb`, every 15 ms closes each
// visible progress window and presses Close on the main window.
std::vector<QString> runOnce(const std::string& input, const std::string& report, Disturbance* disturb,
                             bool* visibleAfter)
{
    MyForm form;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTimer pester;
    if (disturb) {
        QObject::connect(&pester, &QTimer::timeout, [&form, disturb] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<DispMessage*>(w); progress && progress->isVisible()) {
                    progress->close();
                    ++disturb->progressWindowsClosed;
                }
            if (!form.buttonGo->isEnabled() && form.isVisible()) {
                form.buttonClose->click();
                ++disturb->closePressesWhileBusy;
            }
        });
        pester.start(15);
    }
    Script script({accept(input), accept(report), closeGraph, ok});
    testsupport::clickGoAndWait(form);
    pester.stop();
    *visibleAfter = form.isVisible();
    return script.seen;
}

TEST(CloseDuringRun, ClosingProgressWindowsAndTheMainWindowNeitherStopsNorChangesTheRun)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    testsupport::ScratchDir dir;
    const std::string input = dir.file("survey.txt");
    std::filesystem::copy_file(testsupport::fixturePath("survey_sjis.txt"), input);
    const std::string calm = dir.file("calm.txt");
    const std::string pestered = dir.file("pestered.txt");

    bool visible = true;
    const auto calmSeen = runOnce(input, calm, nullptr, &visible);
    ASSERT_EQ(calmSeen.size(), 4u);
    ASSERT_EQ(calmSeen[3], QString::fromStdString("box|" + calm + " was saved."));

    Disturbance disturbance;
    const auto seen = runOnce(input, pestered, &disturbance, &visible);
    const std::vector<QString> expected{calmSeen[0], calmSeen[1], "other|Distri_r",
                                        QString::fromStdString("box|" + pestered + " was saved.")};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(visible) << "the window closes at the run's end";
    EXPECT_GT(disturbance.progressWindowsClosed, 0) << "the test must close progress windows";
    EXPECT_GT(disturbance.closePressesWhileBusy, 0) << "the test must press Close during the run";
    // Same input, same fixed seed: closing windows must not change a single byte.
    EXPECT_EQ(readBytes(pestered), readBytes(calm));
    EXPECT_NE(readBytes(pestered).find("\r\nRho_MAP = "), std::string::npos);
}

}  // namespace
