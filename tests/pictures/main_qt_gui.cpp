/*
 * Passes the command line to runQtGuiTests and exits with its result.
 */
#include "support/qt_gui_test_main.h"

int main(int argc, char** argv) { return runQtGuiTests(argc, argv); }
