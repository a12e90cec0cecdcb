// Input files far larger than any real survey: a single line of 100 MB and
// ten million cases. The reader must refuse the first with its line number
// and carry the second through the data stage, with memory bounded by the
// codes it keeps, not by the size of the file.
#include "app/my_form.h"

#include <gtest/gtest.h>

#include <QTest>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/data_stage.h"
#include "support/dialog_script.h"
#include "engine/input_file.h"
#include "support/scratch_dir.h"
#include "platform/number_text.h"
#include "support/problem_text.h"

namespace {

using testsupport::accept;
using testsupport::decimal;
using testsupport::ok;
using testsupport::Script;

// Peak resident memory since the last reset, in bytes.
long long peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Sets the peak back to the current resident size, so that what a test
// measures is its own peak and not an earlier test's.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

constexpr long long MiB = 1024 * 1024;

// One line of `lineBytes` bytes at `where`, the rest a valid small file.
std::string writeHugeLineFile(const std::string& path, bool inDataBlock, long long lineBytes)
{
    std::ofstream out(path, std::ios::binary);
    const std::string before = inDataBlock ? "/\n2 2\n/\ncase a b\n/\n1 1 2\n" : "";
    const std::string after = inDataBlock ? "\n2 2 1\n/\n" : "\n/\n2 2\n/\ncase a b\n/\n1 1 2\n/\n";
    out << before << "3 1 ";
    const std::string block(MiB, '7');
    for (long long left = lineBytes - 4; left > 0; left -= static_cast<long long>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
    out << after;
    return path;
}

TEST(BigInput, LineOf100MegabytesIsRefusedByLineWithMemoryBounded)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    testsupport::ScratchDir dir;
    const struct {
        bool inDataBlock;
        long long line;
    } rows[] = {{true, 7}, {false, 1}};
    for (const auto& row : rows) {
        const std::string input =
            writeHugeLineFile(dir.file("huge.txt"), row.inDataBlock, 100 * 1000 * 1000);
        MyForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        resetPeak();
        const long long before = peakResidentBytes();
        Script script({accept(input), ok});
        testsupport::clickGoAndWait(form);
        const long long growth = peakResidentBytes() - before;
        const std::vector<QString> expected{
            "open|入力データファイル名？|Text File (*.txt)|",
            QString::fromStdString("box|" + input + ", line " + decimal(row.line)
                                   + ": this line is longer than 1 MiB of text")};
        EXPECT_EQ(script.seen, expected);
        EXPECT_TRUE(form.buttonGo->isEnabled());
        EXPECT_LT(growth, 64 * MiB) << "the line is never held whole";
        std::filesystem::remove(input);
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Instrumented reading is several times slower: fewer cases. The sanitizer
// also keeps freed memory in quarantine (256 MiB by default), which swamps
// the figure, so the memory bound is checked in plain builds only.
constexpr std::int32_t kCases = 2'000'000;
constexpr bool kPlainMemory = false;
#else
constexpr std::int32_t kCases = 10'000'000;
constexpr bool kPlainMemory = true;
#endif

// Six bytes a case, written in large blocks. The codes follow a fixed
// pattern so that every category is used and the two codes correlate; the
// test counts the categories itself while it writes them.
struct Generated {
    std::int64_t countX[5] = {};
    std::int64_t countY[5] = {};
    long long bytes = 0;
};

Generated writeCases(const std::string& path, std::int32_t n)
{
    Generated g;
    std::ofstream out(path, std::ios::binary);
    const std::string head = "/\n5 5\n/\ncase first second\n/\n";
    out << head;
    std::string block;
    block.reserve(6 * 65536);
    std::uint32_t state = 12345;
    for (std::int32_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const int x = static_cast<int>((state >> 24) % 5);
        const int y = (x + static_cast<int>((state >> 16) % 3) + 4) % 5;  // x-1, x or x+1, wrapped
        ++g.countX[x];
        ++g.countY[y];
        block += "1 ";
        block += static_cast<char>('1' + x);
        block += ' ';
        block += static_cast<char>('1' + y);
        block += '\n';
        if (block.size() >= 6 * 65536) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    block += "/\n";
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    g.bytes = static_cast<long long>(head.size()) + 6LL * n + 2;
    return g;
}

// The data stage without its windows: first pass, second pass, report head.
TEST(BigInput, TenMillionCasesPassTheDataStageWithMemoryProportionalToTheCases)
{
    platform::setUserSymbols(platform::RegionalSymbols{});
    testsupport::ScratchDir dir;
    const std::string input = dir.file("cases.txt");
    const Generated g = writeCases(input, kCases);
    ASSERT_EQ(static_cast<long long>(std::filesystem::file_size(input)), g.bytes);

    resetPeak();
    const long long before = peakResidentBytes();
    auto first = engine::readFirstPass(input);
    ASSERT_TRUE(std::holds_alternative<engine::InputHeader>(first));
    const engine::InputHeader header = std::get<engine::InputHeader>(first);
    EXPECT_EQ(header.N, kCases);
    EXPECT_FALSE(engine::refuseDeclaredSizes(header));

    const std::string reportPath = dir.file("report.txt");
    engine::SecondPass fin;
    platform::ReportWriter report;
    ASSERT_EQ(testsupport::problemText(fin.open(input, header.encoding)), "");
    ASSERT_EQ(testsupport::problemText(report.create(reportPath)), "");
    engine::writeReportStart(report, input);
    const engine::DataStageOutcome outcome = engine::runDataStage(header, fin, report);
    ASSERT_EQ(testsupport::problemText(report.close()), "");
    const long long growth = peakResidentBytes() - before;

    ASSERT_EQ(outcome.end, engine::DataStageEnd::ready);
    EXPECT_EQ(outcome.data.N, kCases);
    // The two code arrays take 8 bytes a case and the correlation's double
    // copies of them 16 more while it runs; the rest (read and write buffers,
    // counts) fits in 32 MiB. At ten million cases the file itself (6 bytes a
    // case) does not fit in that margin, so reading it whole would fail here.
    if (kPlainMemory) {
        EXPECT_LT(growth, 24LL * kCases + 32 * MiB) << "peak growth " << growth / MiB << " MiB";
    }

    // The report's proportions against the test's own counts, rounded to
    // five decimals in whole numbers (halves up: the proportions are positive).
    const std::string text = testsupport::readBytes(reportPath);
    const auto fiveDecimals = [](std::int64_t count) {
        const std::int64_t units = (count * 200000 + kCases) / (2 * kCases);  // count / N in 1e-5
        const std::string digits = decimal(100000 + units % 100000).substr(1);
        return decimal(units / 100000) + "." + digits;
    };
    const char* names[2] = {"Cumx", "Cumy"};
    const std::int64_t* counts[2] = {g.countX, g.countY};
    for (int v = 0; v < 2; ++v) {
        std::int64_t s = 0;
        for (int j = 0; j < 4; ++j) {
            s += counts[v][j];
            const std::string line = std::string(names[v]) + "[" + decimal(j) + "] = " + fiveDecimals(s);
            EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << line;
        }
    }
    // The echo's last case is case N-1.
    EXPECT_NE(text.find("\r\n" + decimal(kCases - 1) + ": "), std::string::npos);
}

}  // namespace
