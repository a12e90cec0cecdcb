// The whole analysis of the 6 x 6 example (2800 cases) two ways, in one run:
// the window run from Go to the graph window's Close, with its dialogs
// answered at once, against the command line with the same report and a
// 1200 x 800 BMP picture, both in this process, and the command line as a
// separate program (its start-up and Qt's offscreen platform included).
// Each iteration runs all three and reports their seconds and ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "application_main.h"
#include "support/dialog_script.h"
#include "app/my_form.h"
#include "cli/run.h"
#include "platform/qt_fonts.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// User plus system CPU seconds of this process, or of its ended children:
// on a loaded machine they say more about the work than wall time does.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

const std::string kInput = std::string(POLYCHORIC_EXAMPLES_DIR) + "/large_6x6.txt";

double windowRun(const QTemporaryDir& dir)
{
    const std::string report = dir.filePath("window-report.txt").toStdString();
    std::remove(report.c_str());  // the save dialog would ask before replacing it
    MyForm form;
    form.show();
    // A window that never shows would time nothing but the wait for it.
    if (!QTest::qWaitForWindowExposed(&form))
        return -1.0;
    testsupport::Script script({testsupport::accept(kInput), testsupport::accept(report),
                                testsupport::closeGraph, testsupport::ok});
    const auto t0 = Clock::now();
    testsupport::clickGoAndWait(form);  // Go returns at once; the run ends with the main window
    return secondsSince(t0);
}

double commandLineInProcess(const QTemporaryDir& dir)
{
    cli::AnalyseRequest request;
    request.input = kInput;
    request.report = dir.filePath("cli-report.txt").toStdString();
    request.picture = dir.filePath("cli.bmp").toStdString();
    request.quiet = true;
    std::FILE* err = std::tmpfile();
    const auto t0 = Clock::now();
    const int status = cli::analyse(request, {}, err, cli::ProgressMode::quiet);
    const double seconds = secondsSince(t0);
    std::fclose(err);
    return status == cli::kCompleted ? seconds : -1.0;
}

double commandLineProgram(const QTemporaryDir& dir)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" POLYCHORIC_PROGRAM
                                "' analyse '" + kInput + "' --report '" + dir.filePath("p-report.txt").toStdString()
                                + "' --picture '" + dir.filePath("p.bmp").toStdString() + "' --quiet";
    const auto t0 = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = secondsSince(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void BM_CommandLineOverWindowRun(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds(RUSAGE_SELF);
        const double window = windowRun(dir);
        if (window < 0) {
            state.SkipWithError("the main window was never shown");
            return;
        }
        const double cpu1 = cpuSeconds(RUSAGE_SELF);
        const double inProcess = commandLineInProcess(dir);
        const double cpu2 = cpuSeconds(RUSAGE_SELF);
        const double children0 = cpuSeconds(RUSAGE_CHILDREN);
        const double program = commandLineProgram(dir);
        const double programCpu = cpuSeconds(RUSAGE_CHILDREN) - children0;
        if (inProcess < 0 || program < 0) {
            state.SkipWithError("the command line failed");
            return;
        }
        state.SetIterationTime(window + inProcess + program);
        state.counters["window_s"] = window;
        state.counters["cli_s"] = inProcess;
        state.counters["program_s"] = program;
        state.counters["cli_over_window"] = inProcess / window;
        state.counters["program_over_window"] = program / window;
        state.counters["window_cpu_s"] = cpu1 - cpu0;
        state.counters["cli_cpu_s"] = cpu2 - cpu1;
        state.counters["program_cpu_s"] = programCpu;
        state.counters["cli_cpu_over_window"] = (cpu2 - cpu1) / (cpu1 - cpu0);
    }
}

BENCHMARK(BM_CommandLineOverWindowRun)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWithApplication(argc, argv, [] { platform::installJapaneseFontSubstitutions(); });
}
