// The main function of the benchmarks that need a QApplication: the windows
// they open, or the data stage that reads its files through Qt. Offscreen
// unless QT_QPA_PLATFORM names a display.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

// beforeRun, if given, runs once the application exists and the benchmark's
// arguments are read: registering benchmarks or setting up fonts.
inline int runBenchmarksWithApplication(int argc, char** argv, void (*beforeRun)() = nullptr)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (beforeRun != nullptr)
        beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
