#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "app/display_check.h"
#include "app/my_form.h"
#include "cli/run.h"
#include "platform/console.h"
#include "platform/display_server.h"
#include "platform/number_text.h"
#include "platform/program_arguments.h"
#include "platform/qt_fonts.h"
#include "platform/qt_locale.h"

int main(int argc, char** argv)
{
    // With arguments the program is the command line: no window, no display.
    if (argc > 1) {
        const platform::Utf8ConsoleOutput console;
        // argv again, in UTF-8 (on Windows main() gets it in the ANSI code page)
        std::vector<std::string> arguments = platform::programArguments(argc, argv);
        arguments.insert(arguments.begin(), argv[0]);
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        return cli::commandLineMain(static_cast<int>(arguments.size()), pointers.data());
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
