// main() for test executables that drive widgets: one QApplication for the
// whole run, offscreen unless the caller chose a platform.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

inline int runQtTests(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
