// The reason a failed chain or stage gives: the text of the exception being
// handled. Called only inside a catch block; one place, so that the chains'
// threads and the engine's stages word a failure alike.
#pragma once

#include <exception>
#include <string>

namespace MyMCMC {

inline std::string describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace MyMCMC
