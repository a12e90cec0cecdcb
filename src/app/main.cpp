#include <QApplication>

#include <cstdio>

#include "app/display_check.h"
#include "app/my_form.h"
#include "cli/run.h"
#include "platform/console.h"
#include "platform/display_server.h"
#include "platform/number_text.h"
#include "platform/qt_fonts.h"
#include "platform/qt_locale.h"

int main(int argc, char** argv)
{
    // With arguments the program is the command line: no window, no display.
    if (argc > 1) {
        const platform::Utf8ConsoleOutput console;
        return cli::commandLineMain(argc, argv);
    }
    if (platform::needsDisplayServer()) {
        if (auto problem = app::checkDisplay(app::currentDisplayEnvironment())) {
            std::fputs((problem->message + "\n").c_str(), stderr);
            return 1;
        }
    }
    QApplication application(argc, argv);
    // Before any window or worker thread reads the symbols. They are the
    // report's: the regional ones unless the report's encoding cannot hold them.
    platform::setUserSymbols(platform::systemReportSymbols());
    // The windows ask for Windows' Japanese gothic fonts by name.
    platform::installJapaneseFontSubstitutions();

    MyForm form;
    form.exec();
    return 0;
}
