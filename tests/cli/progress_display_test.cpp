// Progress on standard error: a redrawn line on a terminal, a few plain
// lines into a file, nothing when quiet; chains report from many threads.
#include "cli/progress_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/pseudo_terminal.h"
#include "support/stream_text.h"

namespace {

using testsupport::written;

void oneAnalysis(cli::ProgressDisplay& p)
{
    p.beginStage("tuning", 1);
    p.setDetail("cycle 2");
    p.chainReached(0, 1400, 2000);
    p.endStage("2 cycles");
    p.beginStage("main chains", 4);
    std::vector<std::thread> chains;
    for (int c = 0; c < 4; ++c)
        chains.emplace_back([&p, c] {
            for (int i = 0; i < 3000; i += 200)
                p.chainReached(c, i, 3000);
        });
    for (auto& t : chains)
        t.join();
    p.endStage("12000 draws");
    p.note("/tmp/r.txt was saved.");
}

TEST(ProgressDisplay, PlainLinesOnePerStage)
{
    std::FILE* f = std::tmpfile();
    cli::ProgressDisplay p(cli::ProgressMode::plainLines, f);
    oneAnalysis(p);
    const std::string text = written(f);
    std::fclose(f);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_EQ(text.rfind("tuning: 2 cycles, ", 0), 0u) << text;
    EXPECT_NE(text.find("\nmain chains: 12000 draws, "), std::string::npos) << text;
    EXPECT_NE(text.find(" s\n/tmp/r.txt was saved.\n"), std::string::npos) << text;
}

TEST(ProgressDisplay, TerminalRedrawsOneLinePerStage)
{
    std::FILE* f = std::tmpfile();
    cli::ProgressDisplay p(cli::ProgressMode::terminalLine, f);
    p.beginStage("main chains", 4);
    p.chainReached(2, 600, 3000);
    EXPECT_EQ(p.currentLine().rfind("main chains:  chain 1 -  chain 2 -  chain 3 600/3000  chain 4 -  (", 0), 0u)
        << p.currentLine();
    p.endStage("12000 draws");
    p.beginStage("tuning", 1);
    p.setDetail("cycle 3");
    EXPECT_EQ(p.currentLine().rfind("tuning cycle 3  (", 0), 0u) << p.currentLine();
    p.chainReached(0, 200, 2000);
    EXPECT_EQ(p.currentLine().rfind("tuning cycle 3: 200/2000  (", 0), 0u) << p.currentLine();
    p.endStage("3 cycles");
    p.beginStage("main chains", 4);
    p.endLine();  // a message of the caller's follows
    p.endLine();  // and only one line end
    const std::string text = written(f);
    std::fclose(f);
    // Every drawing starts at the line's beginning and clears it; only a
    // finished stage ends its line.
    EXPECT_EQ(text.rfind("\r\x1b[K", 0), 0u);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_EQ(text.substr(text.size() - 1), "\n");
    EXPECT_NE(text.find("\r\x1b[Kmain chains: 12000 draws, "), std::string::npos);
    EXPECT_NE(text.find("\r\x1b[Ktuning: 3 cycles, "), std::string::npos);
}

// A console without the erase escape (Wine's, older Windows ones): the new
// text covers the old line and blanks cover what it leaves, counted in
// characters so that a Japanese stage name is not over-padded.
TEST(ProgressDisplay, RedrawWithoutEscapeBlanksTheRestOfTheOldLine)
{
    struct Case {
        std::string text;
        std::size_t previous;
        bool escape;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"tuning: 5/9", 0, true, "\r\x1b[Ktuning: 5/9"},
        {"ab", 7, true, "\r\x1b[Kab"},
        {"ab", 7, false, "\rab     "},
        {"abcdef", 3, false, "\rabcdef"},
        {"abc", 3, false, "\rabc"},
        {"\u4e71\u6570 1/2", 10, false, "\r\u4e71\u6570 1/2    "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::redrawnLine(c.text, c.previous, c.escape), c.expected) << c.text << " over " << c.previous;
    EXPECT_EQ(cli::characterCount("\u4e71\u6570 1/2"), 6u);
    EXPECT_EQ(cli::characterCount(""), 0u);
}

// A stage that counts things reads as a sentence: how many of how many, the
// time so far, then the detail (the matrix's estimate of the time left).
TEST(ProgressDisplay, TerminalCountsThingsInPlainWords)
{
    std::FILE* f = std::tmpfile();
    cli::ProgressDisplay p(cli::ProgressMode::terminalLine, f);
    // Before the first pair ends the line already says how many there are.
    p.beginCount("pairs", 45);
    EXPECT_EQ(p.currentLine().rfind("0 of 45 pairs, 0.", 0), 0u) << p.currentLine();
    p.setDetail("about 1.0 s left");
    p.chainReached(0, 42, 45);
    const std::string line = p.currentLine();
    EXPECT_EQ(line.rfind("42 of 45 pairs, ", 0), 0u) << line;
    ASSERT_GE(line.size(), std::string(", about 1.0 s left").size());
    EXPECT_EQ(line.substr(line.size() - std::string(", about 1.0 s left").size()), ", about 1.0 s left") << line;
    EXPECT_NE(line.find(" s, about"), std::string::npos) << line;
    p.endStage("45 of 45 estimated");
    // A stage begun after it counts chains again.
    p.beginStage("tuning", 1);
    p.chainReached(0, 200, 2000);
    EXPECT_EQ(p.currentLine().rfind("tuning: 200/2000  (", 0), 0u) << p.currentLine();
    p.endStage("3 cycles");
    const std::string text = written(f);
    std::fclose(f);
    EXPECT_NE(text.find("\r\x1b[Kpairs: 45 of 45 estimated, "), std::string::npos) << text;
}

// A line wider than the terminal would wrap, and the next drawing would
// clear its last row only. It is cut between its pieces, never inside a
// count, and marked; a first piece too wide on its own is cut short.
TEST(ProgressDisplay, FittedLineDropsWholePiecesFromTheEnd)
{
    struct Case {
        std::vector<std::string> pieces;
        std::size_t width;
        std::string expected;
    };
    const std::vector<std::string> pairs{"42 of 45 pairs", ", 14.1 s", ", about 1.0 s left"};
    const std::vector<Case> cases = {
        {pairs, 40, "42 of 45 pairs, 14.1 s, about 1.0 s left"},
        {pairs, 39, "42 of 45 pairs, 14.1 s..."},
        {pairs, 25, "42 of 45 pairs, 14.1 s..."},
        {pairs, 24, "42 of 45 pairs..."},
        {pairs, 17, "42 of 45 pairs..."},
        {pairs, 16, "42 of 45 pair..."},
        {pairs, 3, "42 "},
        {pairs, 0, ""},
        {{"main chains:", "  1200/3000", "  -", "  (3.4 s)"}, 26, "main chains:  1200/3000..."},
        // Counted in characters, not bytes.
        {{"\u4e71\u6570:", " 1/2", " 3/4"}, 10, "\u4e71\u6570: 1/2..."},
        {{"\u4e71\u6570\u4e71\u6570\u4e71\u6570"}, 5, "\u4e71\u6570..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::fittedLine(c.pieces, c.width), c.expected) << c.pieces.front() << " in " << c.width;
}

// What a terminal shows after each drawing: the text between one line start
// and the next, without the erase escape.
std::vector<std::string> drawnLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = bytes.find('\r', at)) != std::string::npos) {
        ++at;
        if (bytes.compare(at, 3, "\x1b[K") == 0)
            at += 3;
        const std::size_t end = bytes.find_first_of("\r\n", at);
        lines.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return lines;
}

// On a real terminal narrower than the four chains' line: the chains'
// counts without their names, then whole pieces dropped from the end, each
// drawing at most one column short of the width the terminal has then.
TEST(ProgressDisplay, TerminalLineNeverWiderThanTheTerminal)
{
    testsupport::PseudoTerminal tty(40);
    cli::ProgressDisplay p(cli::ProgressMode::terminalLine, tty.terminal());
    p.beginStage("main chains", 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // past the redraw interval
    p.chainReached(0, 1200, 3000);
    tty.resize(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    p.chainReached(3, 600, 3000);
    const std::vector<std::string> lines = drawnLines(tty.written());
    ASSERT_EQ(lines.size(), 3u);
    // The time shown is whatever the sleeps took, more than asked on a loaded machine.
    EXPECT_TRUE(std::regex_search(lines[0], std::regex(R"(^main chains:  -  -  -  -  \(\d+\.\d s)"))) << lines[0];
    EXPECT_EQ(lines[1], "main chains:  1200/3000  -  -  -...");
    EXPECT_EQ(lines[2], "main chains:  1200/3000  -...") << lines[2];
    EXPECT_LE(cli::characterCount(lines[0]), 39u);
    EXPECT_LE(cli::characterCount(lines[1]), 39u);
    // A wide terminal shows the whole line, as before.
    tty.resize(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    p.chainReached(1, 900, 3000);
    const std::vector<std::string> wide = drawnLines(tty.written());
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_TRUE(std::regex_search(
        wide[0], std::regex(R"(^main chains:  chain 1 1200/3000  chain 2 900/3000  chain 3 -  chain 4 600/3000  \(\d+\.\d s)")))
        << wide[0];
}

// A refusal or a stop while a progress line is open starts on a line of its
// own, in every mode; quiet keeps only such messages.
TEST(ProgressDisplay, MessageClosesAnOpenProgressLine)
{
    struct Case {
        cli::ProgressMode mode;
        std::string expected;  // from the message's start to the end
    };
    const std::vector<Case> cases = {
        {cli::ProgressMode::terminalLine, "\nStopped by the user.\n"},
        {cli::ProgressMode::plainLines, "Stopped by the user.\n"},
        {cli::ProgressMode::quiet, "Stopped by the user.\n"},
    };
    for (const Case& c : cases) {
        std::FILE* f = std::tmpfile();
        cli::ProgressDisplay p(c.mode, f);
        p.beginCount("pairs", 45);
        p.chainReached(0, 3, 45);
        p.message("Stopped by the user.");
        const std::string text = written(f);
        std::fclose(f);
        ASSERT_GE(text.size(), c.expected.size()) << text;
        EXPECT_EQ(text.substr(text.size() - c.expected.size()), c.expected) << text;
        if (c.mode != cli::ProgressMode::terminalLine)
            EXPECT_EQ(text, c.expected);
        else
            EXPECT_EQ(text.rfind("\r\x1b[K0 of 45 pairs, ", 0), 0u) << text;
    }
}

TEST(ProgressDisplay, QuietWritesNothing)
{
    std::FILE* f = std::tmpfile();
    cli::ProgressDisplay p(cli::ProgressMode::quiet, f);
    oneAnalysis(p);
    EXPECT_EQ(written(f), "");
    std::fclose(f);
}

TEST(ProgressDisplay, ElapsedTimeReadsAsSecondsThenMinutes)
{
    EXPECT_EQ(cli::elapsedText(0.0), "0.0 s");
    EXPECT_EQ(cli::elapsedText(3.44), "3.4 s");
    EXPECT_EQ(cli::elapsedText(59.94), "59.9 s");
    EXPECT_EQ(cli::elapsedText(125.4), "2 min 05 s");
    EXPECT_EQ(cli::elapsedText(-1.0), "0.0 s");
}

}  // namespace
