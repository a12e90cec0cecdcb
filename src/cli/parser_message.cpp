/*
 * Rewords three of CLI11's parse errors, told apart by exception type and message text, and passes
 * the others on in the library's own words.
 */
#include "cli/parser_message.h"

#include <vector>

namespace cli {

std::string parserMessage(const CLI::ParseError& e, const CLI::App& app)
{
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // In the order typed, where CLI11's own sentence lists them last first.
        const std::vector<std::string> extras = app.remaining(true);
        std::string list;
        for (const std::string& a : extras)
            list += (list.empty() ? "" : " ") + a;
        // With nothing left over there is no list to show, and the library's sentence is used.
        if (!list.empty())
            return (extras.size() == 1 ? "the argument " + list + " was not expected"
                                       : "the arguments " + list + " were not expected");
    }
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // "--seed: At Most 1 required but received 2" gives "--seed"; without a colon the whole
        // text is kept.
        const std::string option = what.substr(0, what.find(':'));
        if (what.find(": At Most ") != std::string::npos)
            return option + " is given more than once; give it once";
        if (what.find(" required ") != std::string::npos && what.find(" missing") != std::string::npos)
            return option + " needs a value after it";
    }
    return what.empty() ? e.get_name() : what;
}

}  // namespace cli
