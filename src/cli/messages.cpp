#include "cli/messages.h"

namespace cli {

std::string sameAsInputMessage(const std::string& what, const std::string& path)
{
    return "The " + what + " file cannot be the input data file:\n" + path + "\nChoose another name for the "
           + what + ".";
}

std::string sameAsOtherOutputMessage(const std::string& what, const std::string& other, const std::string& path)
{
    return "The " + what + " file cannot also be the " + other + " file:\n" + path
           + "\nChoose another name for one of them.";
}

std::string cannotCreateOutputMessage(const std::string& what, const std::string& path, const std::string& reason)
{
    return "The " + what + " file cannot be created:\n" + path + "\n" + reason;
}

std::string outputFailedMessage(const std::string& what, const std::string& path, const std::string& reason)
{
    return "The " + what + " file could not be written:\n" + path + "\n" + reason
           + "\nA file of that name was left as it was.";
}

std::string stoppedMessage(const std::string& reportPath)
{
    return "Stopped by the user.\n" + reportPath + " keeps what was written before the stop.";
}

}  // namespace cli
