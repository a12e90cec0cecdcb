// Input files the reader cannot use, and input that vanishes or changes
// while the save dialog is open, driven through the main window: the user
// sees what is wrong and where, and nothing the user owns is lost.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/input_file.h"
#include "platform/number_text.h"
#include "support/dialog_script.h"
#include "support/scratch_dir.h"
#include "texts/input_text.h"

namespace {

using testsupport::accept;
using testsupport::Act;
using testsupport::decimal;
using testsupport::ok;
using testsupport::openPrefix;
using testsupport::q;
using testsupport::readBytes;
using testsupport::savePrefix;
using testsupport::Script;
using testsupport::writeBytes;

class InputFault : public ::testing::Test {
protected:
    void SetUp() override { platform::setUserSymbols(platform::RegionalSymbols{}); }

    std::vector<QString> run(std::vector<Act> steps, bool* goEnabledAfter = nullptr)
    {
        MyForm form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        Script script(std::move(steps));
        testsupport::clickGoAndWait(form);
        if (goEnabledAfter)
            *goEnabledAfter = form.buttonGo->isEnabled();
        return script.seen;
    }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::ScratchDir dir;
};

// Files that stop the run at the first pass: one message that names the
// file, the line and the fault; no save dialog, no report, Go offered again.
TEST_F(InputFault, UnusableFilesAreRefusedAtTheFirstPassWithLineAndReason)
{
    const std::string head = "/\n3 3\n/\ncase a b\n/\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string message;  // after "<path>"
    } rows[] = {
        // 0x7F is no trail byte of a two-byte Shift-JIS character.
        {"bad_trail_byte", "/\n3 3\n/\ncase \x81\x7f b\n/\n1 1 2\n/\n",
         ", line 4: this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either"},
        {"lead_byte_then_line_end", head + "1 1 2\n2 2\x82\n3 3 1\n/\n",
         ", line 7: this line holds bytes that are not valid Shift-JIS text, and the file is not valid UTF-8 text either"},
        {"cut_inside_a_character", head + "1 1 2\n2 2 1\x82",
         ", line 7: the file ends inside a Shift-JIS character, and the file is not valid UTF-8 text either"},
        {"bad_utf8_after_its_mark", "\xEF\xBB\xBF" + head + "1 1 \xC3\x28\n/\n",
         ", line 6: this line holds bytes that are not valid UTF-8 text"},
        // Saved as UTF-16 without a mark: the whole file is named, not a line.
        {"utf16le_without_mark", std::string("/\0\n\0" "3\0 \0" "3\0\n\0/\0\n\0", 16),
         ": the file looks like UTF-16 (little-endian) text without a byte-order mark; save it as "
         "Shift-JIS, as UTF-8, or with a byte-order mark"},
        {"no_categories", "/\n0 3\n/\ncase a b\n/\n1 1 2\n/\n",
         ": the header line declares 0 categories for the first variable; at least 1 is needed."},
        {"negative_categories", "/\n3 -1\n/\ncase a b\n/\n1 1 2\n/\n",
         ": the header line declares -1 categories for the second variable; at least 1 is needed."},
        {"largest_int_categories", "/\n2147483647 3\n/\ncase a b\n/\n1 1 2\n/\n",
         ": the header line declares 2147483647 categories for the first variable; at most 1000 "
         "can be analysed."},
        {"categories_beyond_int", "/\n3 2147483648\n/\ncase a b\n/\n1 1 2\n/\n",
         ", line 2: the second number of categories on the header line is outside the range "
         "-2147483648 to 2147483647: \"2147483648\""},
        {"code_beyond_int", head + "1 1 2\n2 2147483648 1\n/\n",
         ", line 7: field 1 of this data line (the first code) is outside the range "
         "-2147483648 to 2147483647: \"2147483648\""},
        {"code_below_int", head + "1 1 -2147483649\n/\n",
         ", line 6: field 2 of this data line (the second code) is outside the range "
         "-2147483648 to 2147483647: \"-2147483649\""},
    };
    for (const auto& row : rows) {
        const std::string input = dir.file(std::string(row.name) + ".txt");
        writeBytes(input, row.bytes);
        bool goEnabled = false;
        const auto seen = run({accept(input), ok}, &goEnabled);
        const std::vector<QString> expected{openPrefix, "box|" + q(input + row.message)};
        EXPECT_EQ(seen, expected) << row.name;
        EXPECT_TRUE(goEnabled) << row.name;
        EXPECT_EQ(readBytes(input), row.bytes) << row.name;
        std::filesystem::remove(input);
        EXPECT_TRUE(filesInDir().empty()) << row.name << ": nothing was written";
    }
}

// A file that opens but cannot be read: offset 0 of the process's own memory
// is unmapped, so reading /proc/self/mem fails with EIO, even as root.
TEST_F(InputFault, FileThatCannotBeReadIsNamedWithTheSystemReason)
{
    bool goEnabled = false;
    const auto seen = run({accept("/proc/self/mem"), ok}, &goEnabled);
    const std::vector<QString> expected{
        openPrefix,
        "box|/proc/self/mem: the file cannot be opened: the file could not be read: Input/output error"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(goEnabled);
}

TEST_F(InputFault, FileWithoutReadPermissionIsNamedWithTheSystemReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission; /proc/self/mem covers an unreadable file";
    const std::string input = dir.file("locked.txt");
    writeBytes(input, "/\n2 2\n/\nn a b\n/\n1 1 2\n/\n");
    std::filesystem::permissions(input, std::filesystem::perms::owner_write);
    const auto seen = run({accept(input), ok});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "box|" + q(input) + ": the file cannot be opened: Permission denied");
}

// The open dialog does not hand out a folder (it opens it instead), so a
// folder reaches the reader only through a path: the first pass refuses it.
TEST_F(InputFault, FolderIsRefusedByTheFirstPass)
{
    const std::string folder = dir.path().string();
    auto first = engine::readFirstPass(folder);
    ASSERT_TRUE(std::holds_alternative<engine::InputProblem>(first));
    const auto& problem = std::get<engine::InputProblem>(first);
    EXPECT_EQ(texts::describeInputProblem(folder, problem, platform::userSymbols()), folder + ": the file cannot be opened: it is a folder, not a file");
}

// The second pass opens the file before the save dialog shows. What the user
// does to the file while that dialog is open: a file deleted or replaced by a
// new one is still read as it was; one changed in place beyond what was
// already read is caught and reported, never analysed as a mix.
TEST_F(InputFault, InputDeletedOrChangedWhileTheSaveDialogIsOpen)
{
    // Far larger than what the reader takes in one read (64 KiB), so that a
    // change in place reaches the second pass. Case 2 has the code 0: a data error, so the run
    // ends after the data stage and the report shows what the second pass read.
    const int cases = 100000;
    std::string text = "/\n3 3\n/\ncase a b\n/\n";
    std::vector<std::size_t> lineStart;  // of data line i
    for (int i = 0; i < cases; ++i) {
        lineStart.push_back(text.size());
        text += decimal(i) + " " + (i == 2 ? "0" : decimal(1 + i % 3)) + " " + decimal(1 + (i / 3) % 3) + "\n";
    }
    text += "/\n";
    const int firstLine = 6;  // file line of data line 0
    const int late = 90000;   // a case far beyond the first read
    ASSERT_GT(lineStart[late], 512u * 1024);

    const std::string errorLead = "Input Data Error\n";
    const std::string changedLead = "The input data file changed while it was read: ";
    const struct {
        const char* what;
        std::function<void(const std::string& input)> change;
        std::string lead;         // of the final message, before the report path
        std::string lastLine;     // of the report
    } rows[] = {
        {"deleted", [](const std::string& in) { std::filesystem::remove(in); }, errorLead, "             <2 0 1>"},
        {"replaced by a renamed new file",
         [&](const std::string& in) {
             writeBytes(in + ".new", "/\n3 3\n/\ncase a b\n/\n1 1 1\n/\n");
             std::filesystem::rename(in + ".new", in);
         },
         errorLead, "             <2 0 1>"},
        {"cut short in place at a line end",
         [&](const std::string& in) { std::filesystem::resize_file(in, lineStart[late]); },
         "", ""},
        {"a code overwritten in place",
         [&](const std::string& in) {
             std::fstream f(in, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(lineStart[late] + decimal(late).size() + 1));
             f.write("x", 1);
         },
         "", ""},
    };
    const std::string cutProblem = ", line " + decimal(firstLine + late - 1)
                                   + ": the file ends before the end marker line (a line beginning with \"/\")";
    const std::string overwrittenProblem = ", line " + decimal(firstLine + late)
                                           + ": field 1 of this data line (the first code) is not a whole number: \"x\"";
    for (const auto& row : rows) {
        const std::string input = dir.file("input.txt");
        const std::string report = dir.file("report.txt");
        writeBytes(input, text);
        std::filesystem::remove(report);
        Act changeThenAccept = [&](QDialog* d) {
            row.change(input);
            accept(report)(d);
        };
        const auto seen = run({accept(input), changeThenAccept, ok});
        std::string lead = row.lead, lastLine = row.lastLine;
        if (lead.empty()) {
            const std::string problem = std::string(row.what).find("cut") != std::string::npos ? cutProblem
                                                                                              : overwrittenProblem;
            lastLine = changedLead + input + problem;
            lead = lastLine + "\n";
        }
        ASSERT_EQ(seen.size(), 3u) << row.what;
        EXPECT_EQ(seen[2], "box|" + q(lead + report) + " was saved.") << row.what;
        const std::string bytes = readBytes(report);
        ASSERT_GE(bytes.size(), 2u) << row.what;
        const std::size_t lastStart = bytes.rfind("\r\n", bytes.size() - 3);
        EXPECT_EQ(bytes.substr(lastStart + 2), lastLine + "\r\n") << row.what;
        EXPECT_NE(bytes.find("\r\nData error.1\r\n             <2 0 1>\r\n"), std::string::npos) << row.what;
        EXPECT_EQ(bytes.find("Data error.2"), std::string::npos) << row.what << ": one faulty case only";
        EXPECT_EQ(bytes.find("Kx = "), std::string::npos) << row.what;
    }
}

}  // namespace
