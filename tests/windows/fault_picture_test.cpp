// Saving the graph picture where it cannot be written: the user is told the
// path and the reason instead of " was saved.", an existing picture of that
// name survives intact, and the window can still save elsewhere.
#include "windows/distri_r.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/report_writer.h"
#include "windows/pooled_draws.h"
#include "support/when_modal.h"
#include "support/scratch_dir_qt.h"
#include "support/problem_text.h"

namespace {

class PictureFault : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<double> draws(12000);
        for (std::size_t i = 0; i < draws.size(); ++i)
            draws[i] = 0.3 + 0.2 * static_cast<double>(i) / static_cast<double>(draws.size());
        cmmn::smpls_rho = draws;
        cmmn::n_smpls = 12000;
        ASSERT_EQ(testsupport::problemText(report.create(dir.file("report.txt"))), "");
        window.SetFout(&report);
        window.placePictureArea(120, 0, 400, 300);
        window.DrawDistri_r();
        ASSERT_FALSE(window.picture().isNull());
    }

    // Save through the dialog to `target`, confirming the replacement of an
    // existing file; the message the window shows.
    QString save(const QString& target, const std::function<void()>& beforeAccept = {})
    {
        QString message;
        const bool replacing = QFile::exists(target);
        testsupport::whenModal<QFileDialog>([&, replacing](QFileDialog* fd) {
            if (replacing)
                testsupport::whenModal<QMessageBox>([&](QMessageBox* confirm) {
                    testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
                    confirm->button(QMessageBox::Yes)->click();
                });
            else
                testsupport::whenModal<QMessageBox>(testsupport::pressOk(&message));
            if (beforeAccept)
                beforeAccept();
            testsupport::acceptFileDialog(fd, target);
        });
        window.buttonSave->click();
        EXPECT_TRUE(testsupport::dialogsAnswered());
        return message;
    }

    QStringList entries() const
    {
        return QDir(testsupport::qPath(dir)).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    testsupport::ScratchDir dir;
    platform::ReportWriter report;
    Distri_r window;
};

void expectFailureMessage(const QString& message, const QString& target)
{
    const QString lead = target + " could not be saved: ";
    EXPECT_TRUE(message.startsWith(lead)) << message.toStdString();
    EXPECT_GT(message.size(), lead.size()) << "a reason follows";
    EXPECT_FALSE(message.contains("was saved."));
}

TEST_F(PictureFault, PathBelowARegularFileIsRefusedAndTheWindowSavesElsewhereAfterwards)
{
    QFile plain(testsupport::qPath(dir, "plain-file"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    const QStringList before = entries();
    for (const QString& target :
         {testsupport::qPath(dir, "plain-file/picture.bmp"), testsupport::qPath(dir, "plain-file/a/b.bmp")}) {
        expectFailureMessage(save(target), target);
        EXPECT_EQ(entries(), before) << "nothing left behind";
    }
    const QString good = testsupport::qPath(dir, "picture.bmp");
    EXPECT_EQ(save(good), good + " was saved.");
    QImage saved;
    ASSERT_TRUE(saved.load(good, "BMP"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), window.picture());
}

// A disk that fills up while the picture is written (here a file-size limit,
// which fails writes the same way): the user is told why, the earlier
// picture of that name is kept whole and no partial file is left next to it.
TEST_F(PictureFault, DiskFullWhileWritingKeepsTheEarlierPictureWhole)
{
    const QString target = testsupport::qPath(dir, "picture.bmp");
    ASSERT_EQ(save(target), target + " was saved.");
    QFile first(target);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray earlier = first.readAll();
    first.close();
    ASSERT_GT(earlier.size(), 64 * 1024) << "the picture must be larger than the limit below";

    window.textBox1->setText("0.05");  // a different picture
    window.DrawDistri_r();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
    const QString message = save(target, [&] {
        rlimit lim = old;
        lim.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &lim);
    });
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    // The reason is the system's, as for any other failed write.
    EXPECT_EQ(message.toStdString(), (target + " could not be saved: File too large").toStdString());
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
    const QStringList left = entries();
    EXPECT_EQ(left, QStringList({"picture.bmp", "report.txt"})) << left.join(", ").toStdString();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The picture must never replace the run's own files: the open report (whose
// text would be lost, and the run would still announce it as saved) or the
// input data file, under whatever name the dialog returns.
TEST_F(PictureFault, PictureIsRefusedOverTheReportOrTheInputFileUnderAnyName)
{
    const QString input = testsupport::qPath(dir, "input.txt");
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("/\r\n2 2\r\n/\r\nid a b\r\n/\r\n1 1 2\r\n/\r\n");
    }
    window.SetInputPath(input.toStdString());
    const QString reportPath = testsupport::qPath(dir, "report.txt");
    ASSERT_FALSE(report.flush());
    ASSERT_EQ(symlink("report.txt", testsupport::qPath(dir, "report-link.bmp").toLocal8Bit().constData()), 0);
    ASSERT_EQ(link(input.toLocal8Bit().constData(),
                   testsupport::qPath(dir, "input-hardlink.bmp").toLocal8Bit().constData()),
              0);
    ASSERT_TRUE(QDir(testsupport::qPath(dir)).mkdir("sub"));
    const QByteArray reportBefore = bytesOf(reportPath);
    const QByteArray inputBefore = bytesOf(input);
    ASSERT_FALSE(reportBefore.isEmpty());

    const struct {
        QString target;
        const char* what;
    } cases[] = {
        {reportPath, "report file"},
        {testsupport::qPath(dir, "report-link.bmp"), "report file"},
        {testsupport::qPath(dir, "sub/../report.txt"), "report file"},
        {input, "input data file"},
        {testsupport::qPath(dir, "input-hardlink.bmp"), "input data file"},
    };
    for (const auto& c : cases) {
        const QString message = save(c.target);
        EXPECT_TRUE(message.startsWith(QString("The picture cannot be saved as the ") + c.what + ":\n"))
            << c.target.toStdString() << ": " << message.toStdString();
        EXPECT_TRUE(message.endsWith("\nChoose another name for the picture.")) << message.toStdString();
        EXPECT_FALSE(message.contains("was saved")) << message.toStdString();
        EXPECT_EQ(bytesOf(reportPath), reportBefore) << c.target.toStdString();
        EXPECT_EQ(bytesOf(input), inputBefore) << c.target.toStdString();
        EXPECT_TRUE(QFileInfo(testsupport::qPath(dir, "report-link.bmp")).isSymLink());
    }
    // The report writer still writes to its file, and another name is saved.
    const QString good = testsupport::qPath(dir, "picture.bmp");
    EXPECT_EQ(save(good), good + " was saved.");
    report.writeLine("after");
    ASSERT_EQ(testsupport::problemText(report.close()), "");
    EXPECT_EQ(bytesOf(reportPath), reportBefore + "after\r\n");
}

}  // namespace
