// The matrix view's Export against the command line's files for the same
// data and choice: the exact method (the default of both) and the joint
// model write the same bytes, apart from the run's own wall time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include <regex>
#include <string>
#include <vector>

#include "program.h"
#include "support/matrix_export.h"
#include "support/scratch_dir.h"
#include "windows/matrix_window.h"

namespace {

// Four items of 50 cases, one answer missing: every pair estimable, q4 against the others.
std::string smallSurvey()
{
    std::string csv = "q1,q2,q3,q4\n";
    for (int i = 0; i < 50; ++i) {
        const int a = i % 4 + 1;
        csv += std::to_string(a) + "," + std::to_string(i % 5 == 0 ? a % 4 + 1 : a) + ","
               + (i == 7 ? "" : std::to_string((i * 3) % 4 / 2 + 1)) + "," + std::to_string(i % 6 == 1 ? 2 : 5 - a)
               + "\n";
    }
    return csv;
}

std::string withoutSeconds(const std::string& json)
{
    return std::regex_replace(json, std::regex(R"("seconds": [^,\n]*)"), "\"seconds\": _");
}

struct Choice {
    const char* name;
    int model;   // the model box's row: 0 pairwise, 1 joint
    std::vector<std::string> options;
};

class MatrixWindowParity : public ::testing::TestWithParam<Choice> {};

TEST_P(MatrixWindowParity, ExportWritesTheCommandLinesFiles)
{
    const Choice& choice = GetParam();
    testsupport::ScratchDir dir;
    const std::string data = dir.file("survey.csv");
    testsupport::writeBytes(data, smallSurvey());
    std::vector<std::string> args{"matrix", data, "--out", dir.file("cli")};
    args.insert(args.end(), choice.options.begin(), choice.options.end());
    const testsupport::ProgramRun cli = testsupport::runProgram(args, dir.path().string());
    ASSERT_EQ(cli.status, 0) << cli.err;

    windows::MatrixWindow w;
    ASSERT_TRUE(w.openData(QString::fromStdString(data)));
    w.modelBox()->setCurrentIndex(choice.model);
    QSignalSpy finished(&w, &windows::MatrixWindow::runFinished);
    w.startRun();
    ASSERT_TRUE(finished.wait(300000));
    ASSERT_TRUE(testsupport::exportAndWait(w, QString::fromStdString(dir.file("view")))) << w.statusText().toStdString();

    for (const char* ending : {"-pairs.csv", "-matrix.csv"})
        EXPECT_EQ(testsupport::readBytes(dir.file(std::string("view") + ending)),
                  testsupport::readBytes(dir.file(std::string("cli") + ending)))
            << ending;
    const std::string json = testsupport::readBytes(dir.file("view.json"));
    EXPECT_EQ(withoutSeconds(json), withoutSeconds(testsupport::readBytes(dir.file("cli.json"))));
    EXPECT_NE(json.find(choice.model == 1 ? "\"model\": \"joint\"" : "\"method\": \"exact\""), std::string::npos) << json;
}

INSTANTIATE_TEST_SUITE_P(Choices, MatrixWindowParity,
                         ::testing::Values(Choice{"exact", 0, {}}, Choice{"joint", 1, {"--model", "joint"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
