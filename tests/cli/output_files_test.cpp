// What the program does to the files it is asked to write, tried on real
// links, pipes, device nodes and runs at once: no output is written over
// another through a link, a pipe or a device is written in place and stays
// what it was, a report is always one run's whole report, and a failed
// write says the system's reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "cli/program.h"
#include "cli/run.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kTastePrice = std::string(POLYCHORIC_EXAMPLES_DIR) + "/taste_price_sjis.txt";
const std::string kSatisfaction = std::string(POLYCHORIC_EXAMPLES_DIR) + "/satisfaction_utf8_bom.txt";

// Two answer items over 30 cases.
std::string surveyCsv()
{
    std::string csv = "q1,q2\n";
    for (int i = 0; i < 30; ++i)
        csv += std::to_string(i % 3 + 1) + "," + std::to_string((i / 2 + i % 3) % 3 + 1) + "\n";
    return csv;
}

// Every name in the folder with what it is: a link's target, a file's size
// and a hash of its bytes.
std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_symlink()) {
            all[name] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            const std::string bytes = readBytes(e.path().string());
            all[name] = std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
        } else {
            all[name] = "(folder)";
        }
    }
    return all;
}

// Reads a pipe while a program writes into it, until the program has ended
// and the pipe is empty. It holds a writing end of its own, so that it never
// waits for a writer that does not come (a program that put a plain file in
// the pipe's place).
class PipeReader {
public:
    explicit PipeReader(const std::string& path)
        : fd_(open(path.c_str(), O_RDWR | O_NONBLOCK)), reading_(std::async(std::launch::async, [this] {
              std::string got;
              char buffer[1 << 16];
              for (;;) {
                  pollfd p{fd_, POLLIN, 0};
                  if (poll(&p, 1, 50) > 0) {
                      const ssize_t n = read(fd_, buffer, sizeof buffer);
                      if (n > 0) {
                          got.append(buffer, static_cast<std::size_t>(n));
                          continue;
                      }
                  }
                  if (ended_)
                      return got;
              }
          }))
    {
    }
    ~PipeReader()
    {
        ended_ = true;
        if (reading_.valid())
            reading_.wait();
        close(fd_);
    }
    // After the writer has ended: everything it wrote.
    std::string bytes()
    {
        ended_ = true;
        return reading_.get();
    }

private:
    const int fd_;
    std::atomic<bool> ended_{false};
    std::future<std::string> reading_;
};

struct OutputFiles : ::testing::Test {
    testsupport::ProgramRun run(const std::vector<std::string>& args)
    {
        return testsupport::runProgram(args, scratch.file(""));
    }
    std::string path(const std::string& name) const { return dir.file(name); }
    // A private copy of a device (root may make device nodes): the test
    // must not risk the system's own /dev/null or /dev/full.
    bool makeDevice(const std::string& name, unsigned minor)
    {
        return mknod(path(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    testsupport::ScratchDir dir;      // the user's files
    testsupport::ScratchDir scratch;  // the captured streams
};

TEST_F(OutputFiles, OutputsThatMeetThroughALinkAreRefusedBeforeAnythingIsWritten)
{
    fs::copy_file(kTastePrice, path("in.txt"));
    writeBytes(path("survey.csv"), surveyCsv());
    fs::create_directory(path("sub"));
    fs::create_directory_symlink("sub", path("sub-link"));
    writeBytes(path("out-pairs.csv"), "an earlier pairs table\n");
    fs::create_symlink("p.png", path("dangling.txt"));       // to the picture's name, not made yet
    fs::create_symlink("s.json", path("d.csv"));             // to the summary's name, not made yet
    fs::create_symlink("chain-2", path("chain-1"));
    fs::create_symlink("r.txt", path("chain-2"));            // two links to the report's name
    fs::create_symlink("out-pairs.csv", path("out-matrix.csv"));   // to the earlier pairs table
    fs::create_symlink("new-pairs.csv", path("new.json"));          // dangling, to the new pairs table
    const auto before = contents(dir.path());

    const auto both = [&](const std::string& what, const std::string& other, const std::string& a,
                          const std::string& b) {
        return "The " + what + " file cannot also be the " + other + " file:\n" + path(a) + "\n" + path(b)
               + "\nThe two names lead to one file (through a link). Choose another name for one of them.\n";
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"report through a dangling link to the picture",
         {"analyse", path("in.txt"), "--report", path("dangling.txt"), "--picture", path("p.png")},
         both("picture", "report", "p.png", "dangling.txt")},
        {"draws through a dangling link to the summary",
         {"analyse", path("in.txt"), "--report", path("r.txt"), "--draws", path("d.csv"), "--summary", path("s.json")},
         both("summary", "draws", "s.json", "d.csv")},
        {"summary through two links to the report",
         {"analyse", path("in.txt"), "--report", path("r.txt"), "--summary", path("chain-1")},
         both("summary", "report", "chain-1", "r.txt")},
        {"draws and summary in one folder by two names",
         {"analyse", path("in.txt"), "--report", path("r.txt"), "--draws", path("sub-link/x"), "--summary",
          path("sub/x")},
         both("summary", "draws", "sub/x", "sub-link/x")},
        {"matrix table linked to an earlier pairs table",
         {"matrix", path("survey.csv"), "--out", path("out"), "--quiet"},
         both("matrix", "pairs", "out-matrix.csv", "out-pairs.csv")},
        {"matrix JSON through a dangling link to the pairs table",
         {"matrix", path("survey.csv"), "--out", path("new"), "--quiet"},
         both("JSON", "pairs", "new.json", "new-pairs.csv")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, cli::kRefused) << r.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(contents(dir.path()), before) << "nothing made or changed";
    }
}

// A pipe is how a script takes an output without a file; a device such as
// /dev/null throws it away. Both stay what they are.
TEST_F(OutputFiles, PipesAndDevicesAreWrittenInPlace)
{
    const std::string pipe = path("draws.pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const bool device = makeDevice("null", 3);
    PipeReader reader(pipe);
    std::vector<std::string> args{"analyse", kTastePrice, "--report", path("r.txt"), "--draws", pipe, "--quiet"};
    if (device)
        args.insert(args.end(), {"--summary", path("null")});
    const testsupport::ProgramRun r = run(args);
    EXPECT_EQ(r.status, cli::kCompleted) << r.err;
    const std::string draws = reader.bytes();
    // Four chains of 3000 draws under the header R's posterior package reads.
    EXPECT_EQ(draws.rfind(".chain,.iteration,.draw,rho\n", 0), 0u) << draws.substr(0, 100);
    EXPECT_EQ(std::count(draws.begin(), draws.end(), '\n'), 12001);
    EXPECT_TRUE(fs::is_fifo(pipe));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(path("null")));
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

TEST_F(OutputFiles, AFullDiskIsToldInTheSystemsWords)
{
    if (!makeDevice("full", 7))
        GTEST_SKIP() << "device nodes cannot be made here";
    writeBytes(path("survey.csv"), surveyCsv());
    fs::create_symlink("full", path("m-pairs.csv"));
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"draws", {"analyse", kTastePrice, "--report", path("r.txt"), "--draws", path("full"), "--quiet"}},
        {"summary", {"analyse", kTastePrice, "--report", path("r.txt"), "--summary", path("full"), "--quiet"}},
        {"report", {"analyse", kTastePrice, "--report", path("full"), "--quiet"}},
        {"matrix pairs", {"matrix", path("survey.csv"), "--out", path("m"), "--quiet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, cli::kRefused) << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_character_file(path("full")));
    }
}

// Each run writes its report aside and renames it into place whole, so two
// runs at once leave one of the two reports, byte for byte.
TEST_F(OutputFiles, TwoRunsWritingOneReportAtOnceLeaveOneRunsWholeReport)
{
    ASSERT_EQ(run({"analyse", kTastePrice, "--report", path("alone-a.txt"), "--quiet"}).status, cli::kCompleted);
    ASSERT_EQ(run({"analyse", kSatisfaction, "--report", path("alone-b.txt"), "--quiet"}).status, cli::kCompleted);
    const std::set<std::string> whole{readBytes(path("alone-a.txt")), readBytes(path("alone-b.txt"))};
    ASSERT_EQ(whole.size(), 2u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testsupport::ScratchDir otherStreams;
        auto first = std::async(std::launch::async, [&] {
            return testsupport::runProgram({"analyse", kTastePrice, "--report", path("r.txt"), "--quiet"},
                                           otherStreams.file(""));
        });
        const testsupport::ProgramRun second = run({"analyse", kSatisfaction, "--report", path("r.txt"), "--quiet"});
        EXPECT_EQ(first.get().status, cli::kCompleted);
        EXPECT_EQ(second.status, cli::kCompleted) << second.err;
        EXPECT_EQ(whole.count(readBytes(path("r.txt"))), 1u) << readBytes(path("r.txt"));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3) << "nothing left beside";
}

}  // namespace
