// main() for test executables that paint without widgets: one
// QGuiApplication for the whole run, offscreen unless the caller chose a
// platform.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

inline int runQtGuiTests(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
