/*
 * Exercises a message window that shows progress text in one label, optionally behind a caption.
 * SetMsg stores the caption and ShowMessage writes caption, colon and message into the label. The
 * order matters: a caption set before show() is gone afterwards, so the tests call show(), SetMsg
 * and then ShowMessage.
 */
#include "windows/disp_message.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

TEST(DispMessage, LayoutScalesWithTheFontCell)
{
    DispMessage w;
    const QFontMetricsF fm(w.font());
    EXPECT_EQ(w.windowTitle(), QString("DispMessage"));
    EXPECT_TRUE(w.isWindow());
    EXPECT_FALSE(w.isVisible());
    // Sizes are stated for a font cell 6 wide and 12 high and scaled to the window's own font.
    // With a cell of 7 by 15, 438 becomes 511 and 135 becomes 169.
    EXPECT_EQ(w.width(), std::lround(438 * fm.averageCharWidth() / 6.0));
    EXPECT_EQ(w.height(), std::lround(135 * fm.height() / 12.0));
    EXPECT_EQ(w.label1->pos(), QPoint(std::lround(38 * fm.averageCharWidth() / 6.0),
                                      std::lround(51 * fm.height() / 12.0)));
    EXPECT_EQ(w.label1->text(), QString("label1"));
    EXPECT_EQ(w.label1->font().family(), QString("MS UI Gothic"));
    EXPECT_EQ(w.label1->font().pointSizeF(), 12.0);
}

TEST(DispMessage, PrefixAndMessageCases)
{
    // An empty optional means SetMsg is not called at that point. With no caption in effect the
    // colon goes too, whereas a caption with an empty message keeps its colon and space.
    struct Case {
        std::optional<QString> captionBeforeShow;
        std::optional<QString> captionAfterShow;
        QString message;
        QString label;
    };
    const Case cases[] = {
        {{}, QString("Main MCMC-0"), "do_mcmc started.", "Main MCMC-0: do_mcmc started."},
        {{}, {}, "do_mcmc started.", "do_mcmc started."},
        {QString("lost"), {}, "\n200/3000", "\n200/3000"},
        {{}, QString("Main MCMC-3"), "", "Main MCMC-3: "},
        {{}, QString("Adaptive stage...chk_adap = -1\ncnt_adap = 1"), "\n0/2000",
         "Adaptive stage...chk_adap = -1\ncnt_adap = 1: \n0/2000"},
    };
    for (const Case& c : cases) {
        // A new window for each case, since a caption stays in effect for later messages.
        DispMessage w;
        if (c.captionBeforeShow)
            w.SetMsg(*c.captionBeforeShow);
        w.show();
        if (c.captionAfterShow)
            w.SetMsg(*c.captionAfterShow);
        w.ShowMessage(c.message);
        EXPECT_EQ(w.label1->text(), c.label) << c.label.toStdString();
    }
}

TEST(DispMessage, LabelFollowsItsTextButTheWindowKeepsItsSize)
{
    DispMessage w;
    w.show();
    w.SetMsg("Main MCMC-1");
    w.ShowMessage("do_mcmc started.");
    const QSize window = w.size();
    const QSize oneLine = w.label1->size();
    EXPECT_GE(oneLine.width(), w.label1->fontMetrics().horizontalAdvance("Main MCMC-1: do_mcmc started."));
    // The leading newline puts the count on a second line under the caption, so the label must
    // grow while the window does not.
    w.ShowMessage("\n200/3000");
    EXPECT_GT(w.label1->height(), oneLine.height());
    EXPECT_EQ(w.size(), window);
}

TEST(DispMessage, ClosedWindowStillTakesMessages)
{
    DispMessage w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetMsg("Main MCMC-2");
    w.ShowMessage("do_mcmc started.");
    // Closing hides the window but the object lives on, so later messages must still reach the
    // label, with the caption kept, and must not show the window again.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    w.ShowMessage("\n400/3000");
    w.ShowMessage("\n600/3000");
    EXPECT_EQ(w.label1->text(), QString("Main MCMC-2: \n600/3000"));
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
