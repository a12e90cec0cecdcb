/*
 * Hands the process's arguments to runQtTests and returns its exit status.
 */
#include "support/qt_test_main.h"

int main(int argc, char** argv) { return runQtTests(argc, argv); }
